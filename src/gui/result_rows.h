// The list of a result window: its area and its app rows, each with its icon look-up and its
// check box.
#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include "icons/icon_source.h"

class QCheckBox;
class QLayout;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// The one style sheet of a result window's rows, set on the window.
const QString& rows_style_sheet();

// How a row's line beneath its check box looks.
enum class RowLine { high_reasons, other_reasons, table_label };

// The scrolling list of a result window: the area, 10 px in from the window's sides and taking
// the height the column leaves over, its rows' boxes, and what every row shares (one
// placeholder, the fonts), made once rather than per row. Rows stand in blocks of a few dozen
// under the list, so that no widget has thousands of siblings: a repaint checks every dirty
// widget against each sibling above it.
class ResultList {
  public:
    // Adds the area to `column`. Makes the placeholder; may block on its download. UI thread only.
    ResultList(QWidget* window, QVBoxLayout* column, const IconConfig& icons);

    // The widget that section bands and rows belong to.
    QWidget* content() const;

    // Adds `band` below the rows so far; the next row stands below it.
    void add_band(QLayout* band);

    // Adds the row of `package`, with `vertical_padding` above and below: icon label with the
    // placeholder and its icon look-up queued, a check box showing the package as it is and ticked
    // as `checked`, and `line` beneath it unless empty.
    void add_row(const QString& package, bool checked, const QString& line, RowLine kind,
                 int vertical_padding);

    // Ends the list: its rows keep to the top of the area, and their icon look-ups start.
    void finish();

    // The packages of the ticked rows, in row order, each once: a phone may list a name twice,
    // and a batch must not act on it twice.
    QStringList ticked() const;

  private:
    // A row's check box and the package it stands for. The box's text cannot give the package
    // back: it is escaped so that an "&" in a name shows as itself rather than as a shortcut.
    struct RowBox {
        QCheckBox* box = nullptr;
        QString package;
    };

    // The block the next row goes into, begun anew after a band and when full.
    QWidget* block_for_next_row();

    QScrollArea* m_area = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QVBoxLayout* m_block = nullptr;  // layout of the block of the latest row; null after a band
    int m_block_rows = 0;
    QImage m_placeholder_image;
    QPixmap m_placeholder;
    IconConfig m_config;
    qreal m_ratio;
    QList<IconRequest> m_icons;
    QFont m_check_box_font;
    QFont m_line_font;
    QList<RowBox> m_boxes;
};
