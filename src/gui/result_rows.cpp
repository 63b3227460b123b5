#include "gui/result_rows.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

#include "gui/check_mark_box.h"
#include "gui/theme.h"
#include "platform/ui_post.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int ICON_PX = 38;
constexpr int BLOCK_ROWS = 32;
constexpr int CHECK_BOX_FONT_PX = 11;
constexpr int LINE_FONT_PX = 9;

// The colors of the line beneath a row's check box: its reasons, a high-risk row's, a table label.
const QString REASON_COLOR = u"#FFA500"_s;
const QString HIGH_REASON_COLOR = u"#FF7777"_s;
const QString LABEL_COLOR = u"#888888"_s;

const QString ROWS_STYLE_SHEET =
    uR"(
QLabel#icon_lbl { min-height: 0px; }
QLabel#reason_line { color: %1; }
QLabel#reason_line[high="true"] { color: %2; }
QLabel#label_line { color: %3; }
)"_s.arg(REASON_COLOR, HIGH_REASON_COLOR, LABEL_COLOR);

// The 48×48 picture at the 38×38 device-independent size of a row's icon.
QImage shown_size(const QImage& image, qreal ratio) {
    const int side = qRound(ICON_PX * ratio);
    QImage scaled = image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    return scaled;
}

// Where the look-up of the row showing `icon` hands its image: to the UI thread, which shows it
// unless the label is gone by then.
std::function<void(const QImage&)> deliver_to(QLabel* icon, const QImage& placeholder,
                                              qreal ratio) {
    return [label = QPointer<QLabel>(icon), placeholder, ratio](const QImage& image) {
        // A failed fetch hands back the picture the row already shows; repainting every such
        // row would change nothing a user can see.
        if (image == placeholder) return;
        // The label may be deleted on the UI thread at any moment, so this thread never touches
        // it: the hand-off checks it there.
        post_to_ui(QCoreApplication::instance(), [label, shown = shown_size(image, ratio)] {
            if (label) label->setPixmap(QPixmap::fromImage(shown));
        });
    };
}

}  // namespace

const QString& rows_style_sheet() {
    return ROWS_STYLE_SHEET;
}

ResultList::ResultList(QWidget* window, QVBoxLayout* column, const IconConfig& icons)
    : m_area(new QScrollArea(window)),
      m_config(icons),
      m_ratio(window->devicePixelRatioF()),
      m_check_box_font(theme_font(CHECK_BOX_FONT_PX)),
      m_line_font(theme_font(LINE_FONT_PX)) {
    m_area->setObjectName(u"scroll"_s);
    m_area->setWidgetResizable(true);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A plain frame, so it has the theme's frame color.
    auto* content = new QFrame;
    content->setObjectName(u"scroll_content"_s);
    m_rows = new QVBoxLayout(content);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_area->setWidget(content);
    auto* padded = new QHBoxLayout;
    padded->setContentsMargins(10, 0, 10, 0);
    padded->addWidget(m_area);
    column->addLayout(padded, 1);
    m_placeholder_image = make_placeholder(m_config);
    m_placeholder = QPixmap::fromImage(shown_size(m_placeholder_image, m_ratio));
}

QWidget* ResultList::content() const {
    return m_area->widget();
}

void ResultList::add_band(QLayout* band) {
    m_rows->addLayout(band);
    m_block = nullptr;
}

void ResultList::finish() {
    m_rows->addStretch(1);
    load_icons(m_config, std::move(m_icons));
    m_icons.clear();
}

QWidget* ResultList::block_for_next_row() {
    if (!m_block || m_block_rows == BLOCK_ROWS) {
        // A plain widget draws nothing: the rows stand on the list's fill.
        auto* block = new QWidget(content());
        block->setObjectName(u"row_block"_s);
        m_block = new QVBoxLayout(block);
        m_block->setContentsMargins(0, 0, 0, 0);
        m_block->setSpacing(0);
        m_rows->addWidget(block);
        m_block_rows = 0;
    }
    ++m_block_rows;
    return m_block->parentWidget();
}

void ResultList::add_row(const QString& package, bool checked, const QString& line, RowLine kind,
                         int vertical_padding) {
    // The row has no fill of its own, so its outer padding can be its inner margins, and the
    // check box and the line beneath it share the row's grid instead of a frame of their own:
    // two widgets fewer per row, which a window of thousands of rows notices.
    auto* row = new QWidget(block_for_next_row());
    row->setObjectName(u"row"_s);
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(5 + 2, vertical_padding, 5, vertical_padding);
    grid->setSpacing(0);
    grid->setColumnMinimumWidth(1, 6);
    grid->setColumnStretch(2, 1);

    auto* icon = new QLabel(row);
    icon->setObjectName(u"icon_lbl"_s);
    icon->setFixedSize(ICON_PX, ICON_PX);
    icon->setPixmap(m_placeholder);

    // A button's text reads "&x" as the shortcut Alt+X; "&&" shows one "&".
    auto* box = new CheckMarkBox(QString(package).replace(u'&', u"&&"_s), row);
    box->setFont(m_check_box_font);
    box->setChecked(checked);
    grid->addWidget(box, 0, 2, Qt::AlignLeft | Qt::AlignVCenter);
    int lines = 1;
    if (!line.isEmpty()) {
        auto* text = new QLabel(line, row);
        text->setTextFormat(Qt::PlainText);
        text->setFont(m_line_font);
        if (kind == RowLine::table_label) {
            text->setObjectName(u"label_line"_s);
        } else {
            text->setObjectName(u"reason_line"_s);
            text->setProperty("high", kind == RowLine::high_reasons);
        }
        grid->addWidget(text, 1, 2, Qt::AlignLeft | Qt::AlignVCenter);
        lines = 2;
    }
    // The icon stands centered beside the check box and its line together.
    grid->addWidget(icon, 0, 0, lines, 1, Qt::AlignVCenter);
    m_block->addWidget(row);

    m_icons.append({package, deliver_to(icon, m_placeholder_image, m_ratio)});
    m_boxes.append({box, package});
}

QStringList ResultList::ticked() const {
    QStringList ticked;
    QSet<QString> seen;
    for (const RowBox& row : m_boxes)
        if (row.box->isChecked() && !seen.contains(row.package)) {
            seen.insert(row.package);
            ticked.append(row.package);
        }
    return ticked;
}
