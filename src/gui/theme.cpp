#include "gui/theme.h"

#include <QApplication>
#include <QColor>
#include <QHash>
#include <QPalette>
#include <QRegularExpression>
#include <QStyleFactory>

#include "platform/platform.h"

namespace {

using namespace Qt::Literals::StringLiterals;

// A text box's document keeps a margin of its own inside the style sheet's padding.
constexpr int DOCUMENT_MARGIN = 4;

// The application style sheet, each $name standing for a color or size of theme.h (see
// style_values). The frame rule names the frame classes of gui/ as well: `.QFrame` matches plain
// frames only, so that labels (which are frames too) keep no fill.
const QString APP_STYLE_SHEET =
    uR"(
QWidget[$top_window="true"] { background-color: $window_bg; }
.QFrame, GuidePanel, DevicePanel, ActivityLogView {
    background-color: $frame_bg; border: none; border-radius: $radius; }
QLabel { background: transparent; color: $text; min-height: $widget_height; }
QPushButton { background-color: $button_bg; color: $text; border: none; border-radius: $radius;
              min-width: $button_min_width; min-height: $widget_height;
              padding: 0px $button_h_padding; }
QPushButton:hover { background-color: $button_hover; }
QPushButton:disabled { background-color: $button_bg; color: $disabled_button_text; }
QCheckBox { color: $text; spacing: $check_box_gap; min-height: $check_box_size; }
QCheckBox:disabled { color: $disabled_check_box_text; }
QCheckBox::indicator { width: $indicator_size; height: $indicator_size;
                       border: $check_box_border_width solid $check_box_border;
                       border-radius: $radius; }
QCheckBox::indicator:checked { background-color: $check_box_fill; border-color: $check_box_fill; }
QPlainTextEdit { background-color: $textbox_bg; color: $text; border: none; border-radius: $radius;
                 padding: $textbox_padding; }
QScrollArea { background-color: $frame_bg; border: none; border-radius: $radius; }
QScrollBar:vertical { background: transparent; width: $scrollbar_width;
                      margin: $scrollbar_spacing; }
QScrollBar::handle:vertical { background-color: $scrollbar_handle; border-radius: $handle_radius;
                              min-height: 20px; }
QScrollBar::handle:vertical:hover { background-color: $scrollbar_hover; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }
)"_s;

// A size in the style sheet's terms.
QString px(int size) {
    return u"%1px"_s.arg(size);
}

// What each $name of the style sheet stands for.
QHash<QString, QString> style_values() {
    using namespace theme;
    return {
        {u"top_window"_s, QString::fromLatin1(TOP_WINDOW)},
        {u"window_bg"_s, WINDOW_BG},
        {u"frame_bg"_s, FRAME_BG},
        {u"radius"_s, px(CORNER_RADIUS)},
        {u"text"_s, TEXT},
        {u"widget_height"_s, px(WIDGET_HEIGHT)},
        {u"button_bg"_s, BUTTON_BG},
        {u"button_hover"_s, BUTTON_HOVER},
        {u"disabled_button_text"_s, DISABLED_BUTTON_TEXT},
        // min-width leaves the padding out; a button's width is the whole button.
        {u"button_min_width"_s, px(BUTTON_WIDTH - 2 * BUTTON_H_PADDING)},
        {u"button_h_padding"_s, px(BUTTON_H_PADDING)},
        {u"check_box_gap"_s, px(CHECK_BOX_TEXT_GAP)},
        {u"check_box_size"_s, px(CHECK_BOX_SIZE)},
        {u"disabled_check_box_text"_s, DISABLED_CHECK_BOX_TEXT},
        // The indicator's width and height leave its border out.
        {u"indicator_size"_s, px(CHECK_BOX_SIZE - 2 * CHECK_BOX_BORDER_WIDTH)},
        {u"check_box_border_width"_s, px(CHECK_BOX_BORDER_WIDTH)},
        {u"check_box_border"_s, CHECK_BOX_BORDER},
        {u"check_box_fill"_s, CHECK_BOX_FILL},
        {u"textbox_bg"_s, TEXTBOX_BG},
        {u"textbox_padding"_s, px(TEXTBOX_INSET - DOCUMENT_MARGIN)},
        {u"scrollbar_width"_s, px(SCROLLBAR_WIDTH)},
        {u"scrollbar_spacing"_s, px(SCROLLBAR_SPACING)},
        {u"scrollbar_handle"_s, SCROLLBAR_HANDLE},
        {u"scrollbar_hover"_s, SCROLLBAR_HOVER},
        // Fully rounded: half the handle's width.
        {u"handle_radius"_s, px((SCROLLBAR_WIDTH - 2 * SCROLLBAR_SPACING) / 2)},
    };
}

// `sheet` with each $name replaced by its value. A name without one is a slip in this file, so it
// stops the program at its first start rather than leave a widget unstyled.
QString filled(const QString& sheet, const QHash<QString, QString>& values) {
    static const QRegularExpression NAME(u"\\$([a-z_]+)"_s);
    QString out;
    qsizetype done = 0;
    for (const QRegularExpressionMatch& m : NAME.globalMatch(sheet)) {
        const auto value = values.constFind(m.captured(1));
        if (value == values.cend())
            qFatal("The style sheet names $%s, which has no value", qPrintable(m.captured(1)));
        out += QStringView(sheet).sliced(done, m.capturedStart() - done);
        out += *value;
        done = m.capturedEnd();
    }
    out += QStringView(sheet).sliced(done);
    return out;
}

}  // namespace

void apply_theme(QApplication& app) {
    app.setStyle(QStyleFactory::create(u"Fusion"_s));
    QPalette p;
    const QColor window(theme::WINDOW_BG), text(theme::TEXT);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, QColor(theme::TEXTBOX_BG));
    p.setColor(QPalette::AlternateBase, QColor(theme::FRAME_BG));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(theme::BUTTON_BG));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, QColor(theme::BUTTON_BG));
    p.setColor(QPalette::HighlightedText, text);
    p.setColor(QPalette::ToolTipBase, window);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(theme::DISABLED_BUTTON_TEXT));
    app.setPalette(p);
    app.setFont(theme_font(theme::DEFAULT_FONT_PX));
    app.setStyleSheet(filled(APP_STYLE_SHEET, style_values()));
}

QFont theme_font(int pixel_size, bool bold) {
    QFont f(u"Roboto"_s);
    f.setPixelSize(pixel_size);
    f.setBold(bold);
    return f;
}

QFont monospace_font(int pixel_size) {
    QFont f = platform::monospace_base_font();
    f.setStyleHint(QFont::Monospace);
    f.setPixelSize(pixel_size);
    return f;
}

QString hex_color(const QString& name) {
    // Gray, the one color the windows give by name, is X11's; QColor would take the SVG gray.
    if (name.compare(u"gray"_s, Qt::CaseInsensitive) == 0 ||
        name.compare(u"grey"_s, Qt::CaseInsensitive) == 0)
        return u"#BEBEBE"_s;
    const QColor c(name);
    return c.isValid() ? c.name(QColor::HexRgb).toUpper() : name;
}
