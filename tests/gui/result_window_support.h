// Helpers for tests of the two result windows: icon settings without a network, a stand-in for
// the main window, and reading what a widget shows.
#pragma once

#include <QCheckBox>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QWidget>

#include <algorithm>

#include "apps/smart_scan.h"
#include "icons/icon_source.h"
#include "support/fixtures.h"

// Rows get no icon look-up (no data folder) and the placeholder download fails at once.
inline IconConfig offline_icons(const QString& app_dir) {
    IconConfig config;
    config.app_dir = app_dir;
    config.default_url = QStringLiteral("https://127.0.0.1:9/images/2026/05/15/default.png");
    config.store_url = QStringLiteral("https://127.0.0.1:9");
    return config;
}

// A scan result for `package` at `risk`, with `reasons`.
inline ScanResult rated(const char* package, RiskLevel risk, QStringList reasons = {}) {
    ScanResult r;
    r.package = QString::fromLatin1(package);
    r.risk = risk;
    r.reasons = std::move(reasons);
    return r;
}

// Fresh folders and a shown stand-in for the main window; open() shows a result window of type
// Window over it, its rows made from `Entry`s and its icons offline.
template <typename Window, typename Entry>
class ResultWindowTest : public FreshFolders {
  protected:
    void SetUp() override {
        FreshFolders::SetUp();
        main_window = new QWidget;
        main_window->show();
    }
    void TearDown() override { delete main_window; }

    Window* open(const QList<Entry>& entries) {
        auto* w = new Window(main_window, entries, offline_icons(this->program_dir()));
        w->show();
        drain_events();
        return w;
    }

    // Offline icons that rows look up in this test's icon cache.
    IconConfig cached_icons() const {
        IconConfig config = offline_icons(this->program_dir());
        config.data_dir = this->user_data_dir();
        return config;
    }
    // Puts a 48×48 icon of two colours for each of `packages` into the icon cache.
    void cache_icons(const QStringList& packages) const {
        ASSERT_TRUE(QDir().mkpath(this->icon_cache_dir()));
        int hue = 0;
        for (const QString& package : packages) {
            QImage icon(48, 48, QImage::Format_RGBA8888);
            icon.fill(QColor::fromHsv(hue, 160, 220));
            for (int y = 12; y < 36; ++y)
                for (int x = 12; x < 36; ++x)
                    icon.setPixelColor(x, y, QColor::fromHsv(hue, 90, 255));
            hue = (hue + 67) % 360;
            ASSERT_TRUE(icon.save(this->cached_icon_file(package)));
        }
    }

    QWidget* main_window = nullptr;
};

// The colour a widget draws its text in, once its style sheet has been applied.
inline QString text_color_of(QWidget* w) {
    w->ensurePolished();
    return w->palette().color(w->foregroundRole()).name().toUpper();
}

// The colour at (x, y) of a picture of `w`; negative coordinates count from the far edge.
inline QString color_at(QWidget* w, int x, int y) {
    const QImage image = w->grab().toImage();
    const int px = x < 0 ? image.width() + x : x;
    const int py = y < 0 ? image.height() + y : y;
    return image.pixelColor(px, py).name().toUpper();
}

// The children of `root` of type W named `name`, top to bottom on screen.
template <typename W>
QList<W*> on_screen_order(const QWidget& root, const QString& name) {
    QList<W*> found = root.findChildren<W*>(name);
    std::stable_sort(found.begin(), found.end(), [&](W* a, W* b) {
        return a->mapTo(&root, QPoint(0, 0)).y() < b->mapTo(&root, QPoint(0, 0)).y();
    });
    return found;
}

inline QStringList texts_of(const QList<QCheckBox*>& boxes) {
    QStringList texts;
    for (QCheckBox* b : boxes) texts << b->text();
    return texts;
}

inline QList<bool> ticks_of(const QList<QCheckBox*>& boxes) {
    QList<bool> ticks;
    for (QCheckBox* b : boxes) ticks << b->isChecked();
    return ticks;
}

// How many pixels of `image` are within a few steps of `color`.
inline int pixels_near(const QImage& image, const QColor& color) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - color.red()) < 12 && std::abs(c.green() - color.green()) < 12 &&
                std::abs(c.blue() - color.blue()) < 12)
                ++n;
        }
    return n;
}
