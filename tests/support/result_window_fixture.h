// Helpers for tests of the two result windows: icon settings without a network, a stand-in for
// the main window, and reading what a widget shows.
#pragma once

#include <QCheckBox>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>

#include "apps/smart_scan.h"
#include "icons/icon_source.h"
#include "support/fixtures_gui.h"

// A scan result for `package` at `risk`, with `reasons`.
ScanResult rated(const char* package, RiskLevel risk, QStringList reasons = {});

// Fresh folders, a shown stand-in for the main window, and icon settings for rows over it.
class ResultWindowFixture : public FreshFolders {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Rows get no icon look-up (no per-user folder) and the placeholder download fails at once.
    IconConfig offline_icons() const;
    // Offline icons that rows look up in this test's icon cache.
    IconConfig cached_icons() const;
    // Puts a 48×48 icon of two colors for each of `packages` into the icon cache.
    void cache_icons(const QStringList& packages) const;

    QWidget* m_main_window = nullptr;
};

// open() shows a result window of type Window over the stand-in, its rows made from `Entry`s and
// its icons offline.
template <typename Window, typename Entry>
class ResultWindowTest : public ResultWindowFixture {
  protected:
    Window* open(const QList<Entry>& entries) {
        auto* w = new Window(m_main_window, entries, offline_icons());
        w->show();
        drain_events();
        return w;
    }
};

// The color a widget draws its text in, once its style sheet has been applied.
QString text_color_of(QWidget* w);

// The color at (x, y) of a picture of `w`; negative coordinates count from the far edge.
QString color_at(QWidget* w, int x, int y);

// The children of `root` of type W named `name`, top to bottom on screen.
template <typename W>
QList<W*> on_screen_order(const QWidget& root, const QString& name) {
    QList<W*> found = root.findChildren<W*>(name);
    std::stable_sort(found.begin(), found.end(), [&](W* a, W* b) {
        return a->mapTo(&root, QPoint(0, 0)).y() < b->mapTo(&root, QPoint(0, 0)).y();
    });
    return found;
}

// The boxes' texts and whether each is ticked, in the order given.
QStringList texts_of(const QList<QCheckBox*>& boxes);
QList<bool> ticks_of(const QList<QCheckBox*>& boxes);

// How many pixels of `image` are within a few steps of `color`.
int pixels_near(const QImage& image, const QColor& color);
