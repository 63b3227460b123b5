#include "gui/theme.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QStyleFactory>

#include "platform/platform.h"

namespace {

using namespace Qt::Literals::StringLiterals;

// The frame rule names the frame classes of gui/ as well: `.QFrame` matches plain frames only,
// so that labels (which are frames too) keep no fill. A text box's padding and its document's own
// 4 px margin set its text 6 px in.
const QString APP_STYLE_SHEET =
    uR"(
QWidget[top_window="true"] { background-color: #242424; }
.QFrame, GuidePanel, DevicePanel, ActivityLogView {
    background-color: #2B2B2B; border: none; border-radius: 6px; }
QLabel { background: transparent; color: #DCE4EE; min-height: 28px; }
QPushButton { background-color: #1F6AA5; color: #DCE4EE; border: none; border-radius: 6px;
              min-width: 128px; min-height: 28px; padding: 0px 6px; }
QPushButton:hover { background-color: #144870; }
QPushButton:disabled { background-color: #1F6AA5; color: #999999; }
QCheckBox { color: #DCE4EE; spacing: 6px; min-height: 24px; }
QCheckBox:disabled { color: #737373; }
QCheckBox::indicator { width: 18px; height: 18px; border: 3px solid #949A9F; border-radius: 6px; }
QCheckBox::indicator:checked { background-color: #1F6AA5; border-color: #1F6AA5; }
QPlainTextEdit { background-color: #1D1E1E; color: #DCE4EE; border: none; border-radius: 6px;
                 padding: 2px; }
QScrollArea { background-color: #2B2B2B; border: none; border-radius: 6px; }
QScrollBar:vertical { background: transparent; width: 16px; margin: 4px; }
QScrollBar::handle:vertical { background-color: #696969; border-radius: 4px; min-height: 20px; }
QScrollBar::handle:vertical:hover { background-color: #878787; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }
)"_s;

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
    app.setStyleSheet(APP_STYLE_SHEET);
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
    // The few named colours the layouts use, with their X11 values.
    if (name.compare(u"gray"_s, Qt::CaseInsensitive) == 0 ||
        name.compare(u"grey"_s, Qt::CaseInsensitive) == 0)
        return u"#BEBEBE"_s;
    const QColor c(name);
    return c.isValid() ? c.name(QColor::HexRgb).toUpper() : name;
}
