#include "gui/result_rows.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include "gui/theme.h"
#include "platform/ui_post.h"
#include "platform/worker.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int ICON_PX = 38;
constexpr int CHECK_BOX_FONT_PX = 11;
constexpr int LINE_FONT_PX = 9;
const QColor CHECK_MARK(0xE5, 0xE5, 0xE5);

// The rows' looks, set once per window: a style sheet per row widget would make a window of
// thousands of rows slow to build.
const QString ROWS_STYLE_SHEET =
    uR"(
QLabel#icon_lbl { min-height: 0px; }
QLabel#reason_line { color: #FFA500; }
QLabel#reason_line[high="true"] { color: #FF7777; }
QLabel#label_line { color: #888888; }
)"_s;

// The toolkit's own window icon, so a result window does not take on the main window's logo.
QIcon toolkit_icon() {
    QIcon icon = QApplication::style()->standardIcon(QStyle::SP_TitleBarMenuButton);
    if (icon.isNull()) {
        QPixmap empty(16, 16);
        empty.fill(Qt::transparent);
        icon = QIcon(empty);
    }
    return icon;
}

// The 48×48 picture at the 38×38 device-independent size of a row's icon.
QImage shown_size(const QImage& image, qreal ratio) {
    const int side = qRound(ICON_PX * ratio);
    QImage scaled = image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    return scaled;
}

}  // namespace

void CheckMarkBox::paintEvent(QPaintEvent* event) {
    QCheckBox::paintEvent(event);
    if (!isChecked()) return;
    // The style sheet fills the ticked box but has no mark of its own; draw it over the box.
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRectF box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(CHECK_MARK, qMax(2.0, box.width() / 8.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    QPainterPath mark;
    mark.moveTo(box.left() + box.width() * 0.28, box.top() + box.height() * 0.52);
    mark.lineTo(box.left() + box.width() * 0.44, box.top() + box.height() * 0.68);
    mark.lineTo(box.left() + box.width() * 0.73, box.top() + box.height() * 0.34);
    painter.drawPath(mark);
}

void prepare_result_window(QWidget* window, const QString& title, int width, int height) {
    window->setWindowFlag(Qt::WindowStaysOnTopHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setProperty(theme::TOP_WINDOW, true);
    window->setWindowTitle(title);
    window->setWindowIcon(toolkit_icon());
    window->resize(width, height);
    window->setStyleSheet(window->styleSheet() + ROWS_STYLE_SHEET);
}

QVBoxLayout* add_column_with_heading(QWidget* window, const QString& heading) {
    auto* column = new QVBoxLayout(window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* label = new QLabel(heading, window);
    label->setObjectName(u"heading"_s);
    label->setFont(theme_font(15, true));
    column->addSpacing(15);
    column->addWidget(label, 0, Qt::AlignHCenter);
    column->addSpacing(3);
    return column;
}

QScrollArea* make_list_area(QWidget* window, QVBoxLayout** rows) {
    auto* area = new QScrollArea(window);
    area->setObjectName(u"scroll"_s);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A plain frame, so it has the theme's frame colour.
    auto* content = new QFrame;
    content->setObjectName(u"scroll_content"_s);
    *rows = new QVBoxLayout(content);
    (*rows)->setContentsMargins(0, 0, 0, 0);
    (*rows)->setSpacing(0);
    area->setWidget(content);
    return area;
}

RowIcons::RowIcons(const IconConfig& config, qreal device_pixel_ratio)
    : m_config(config),
      m_ratio(device_pixel_ratio),
      m_permits(std::make_shared<std::counting_semaphore<>>(5)) {
    m_placeholder = QPixmap::fromImage(shown_size(make_placeholder(m_config), m_ratio));
}

void RowIcons::start(const QString& package, QLabel* label) const {
    start_worker(
        [permits = m_permits, config = m_config, package, ratio = m_ratio,
         label = QPointer<QLabel>(label)] {
            load_icon(*permits, config, package, [&](const QImage& image) {
                // The label may be deleted on the UI thread at any moment, so this thread never
                // touches it: the hand-off checks it there and drops the icon when it is gone.
                post_to_ui(QCoreApplication::instance(), [label, shown = shown_size(image, ratio)] {
                    if (label) label->setPixmap(QPixmap::fromImage(shown));
                });
            });
        },
        // Icons report nothing: a row whose fetch died keeps its placeholder.
        [](const QString&) {});
}

RowFonts row_fonts() {
    return {.check_box = theme_font(CHECK_BOX_FONT_PX), .line = theme_font(LINE_FONT_PX)};
}

QCheckBox* add_app_row(QWidget* list, QVBoxLayout* rows, const QString& package, bool checked,
                       const QString& line, RowLine kind, int pady, const RowIcons& icons,
                       const RowFonts& fonts) {
    // The row has no fill of its own, so its outer padding can be its inner margins, and the
    // check box and the line beneath it share the row's grid instead of a frame of their own:
    // two widgets fewer per row, which a window of thousands of rows notices.
    auto* row = new QWidget(list);
    row->setObjectName(u"row"_s);
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(5 + 2, pady, 5, pady);
    grid->setSpacing(0);
    grid->setColumnMinimumWidth(1, 6);
    grid->setColumnStretch(2, 1);

    auto* icon = new QLabel(row);
    icon->setObjectName(u"icon_lbl"_s);
    icon->setFixedSize(ICON_PX, ICON_PX);
    icon->setPixmap(icons.placeholder());

    auto* box = new CheckMarkBox(package, row);
    box->setFont(fonts.check_box);
    box->setChecked(checked);
    grid->addWidget(box, 0, 2, Qt::AlignLeft | Qt::AlignVCenter);
    int lines = 1;
    if (!line.isEmpty()) {
        auto* text = new QLabel(line, row);
        text->setTextFormat(Qt::PlainText);
        text->setFont(fonts.line);
        if (kind == RowLine::table_label) {
            text->setObjectName(u"label_line"_s);
        } else {
            text->setObjectName(u"reason_line"_s);
            text->setProperty("high", kind == RowLine::high_reasons);
        }
        grid->addWidget(text, 1, 2, Qt::AlignLeft | Qt::AlignVCenter);
        lines = 2;
    }
    // The icon stands centred beside the check box and its line together.
    grid->addWidget(icon, 0, 0, lines, 1, Qt::AlignVCenter);
    rows->addWidget(row);

    icons.start(package, icon);
    return box;
}

QStringList ticked_of(const QStringList& packages, const QList<QCheckBox*>& boxes) {
    QStringList ticked;
    for (qsizetype i = 0; i < boxes.size(); ++i)
        if (boxes[i]->isChecked()) ticked.append(packages[i]);
    return ticked;
}
