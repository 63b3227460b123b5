// What the two result windows share: the window frame, the list area, the app row with its icon
// thread, and the check box that draws its own check mark.
#pragma once

#include <QCheckBox>
#include <QFont>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <memory>
#include <semaphore>

#include "icons/icon_source.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// A check box whose ticked box shows a check mark over the style sheet's filled box.
class CheckMarkBox : public QCheckBox {
  public:
    using QCheckBox::QCheckBox;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// Makes `window` a result window: its own top-level window above the others, deleted on close,
// with the toolkit's icon rather than the main window's, `title`, `width`×`height`, and the one
// style sheet of the result windows' rows.
void prepare_result_window(QWidget* window, const QString& title, int width, int height);

// The window's column, holding the heading (15 px bold, centred, 15 px above and 3 px below).
QVBoxLayout* add_column_with_heading(QWidget* window, const QString& heading);

// The scrolling list area of a result window; `rows` receives the bands and rows, top to bottom.
QScrollArea* make_list_area(QWidget* window, QVBoxLayout** rows);

// The icons of one window's rows: one placeholder for all of them, and one semaphore for their
// threads, held by each thread so that it outlives the window.
class RowIcons {
  public:
    // Makes the placeholder; may block on its download. UI thread only.
    RowIcons(const IconConfig& config, qreal device_pixel_ratio);

    const QPixmap& placeholder() const { return m_placeholder; }
    // Starts the icon thread of the row of `package`, which hands its icon to `label`.
    void start(const QString& package, QLabel* label) const;

  private:
    IconConfig m_config;
    qreal m_ratio;
    QPixmap m_placeholder;
    std::shared_ptr<std::counting_semaphore<>> m_permits;
};

// How a row's line beneath its check box looks.
enum class RowLine { high_reasons, other_reasons, table_label };

// The fonts of one window, made once rather than per row.
struct RowFonts {
    QFont check_box = QFont();
    QFont line = QFont();
};
RowFonts row_fonts();

// Adds the row of `package` to `rows`, with `pady` above and below: icon label with the
// placeholder and its icon thread started, a check box ticked as `checked`, and `line` beneath
// it unless empty. Gives the box.
QCheckBox* add_app_row(QWidget* list, QVBoxLayout* rows, const QString& package, bool checked,
                       const QString& line, RowLine kind, int pady, const RowIcons& icons,
                       const RowFonts& fonts);

// The packages of `boxes` (one per row, same order as `packages`) that are ticked.
QStringList ticked_of(const QStringList& packages, const QList<QCheckBox*>& boxes);
