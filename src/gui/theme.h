// The dark look's application-wide defaults: colors, sizes, fonts, and the one application style
// sheet.
#pragma once

#include <QFont>
#include <QString>

class QApplication;

// Colors and sizes of the theme's dark defaults; sizes in pixels.
namespace theme {
using namespace Qt::Literals::StringLiterals;
inline const QString WINDOW_BG = u"#242424"_s;
inline const QString FRAME_BG = u"#2B2B2B"_s;
inline const QString INNER_FRAME_BG = u"#333333"_s;
inline const QString BUTTON_BG = u"#1F6AA5"_s;
inline const QString BUTTON_HOVER = u"#144870"_s;
inline const QString TEXT = u"#DCE4EE"_s;
inline const QString DISABLED_BUTTON_TEXT = u"#999999"_s;
inline const QString CHECK_BOX_BORDER = u"#949A9F"_s;
// A ticked box is filled with the buttons' color.
inline const QString CHECK_BOX_FILL = BUTTON_BG;
inline const QString CHECK_MARK = u"#E5E5E5"_s;
inline const QString DISABLED_CHECK_BOX_TEXT = u"#737373"_s;
inline const QString TEXTBOX_BG = u"#1D1E1E"_s;
inline const QString SCROLLBAR_HANDLE = u"#696969"_s;
inline const QString SCROLLBAR_HOVER = u"#878787"_s;

inline constexpr int DEFAULT_FONT_PX = 13;
inline constexpr int CORNER_RADIUS = 6;
// A label's and a button's height when their look gives none.
inline constexpr int WIDGET_HEIGHT = 28;
inline constexpr int BUTTON_WIDTH = 140;
// Space between a button's text and its sides (the application style sheet's padding).
inline constexpr int BUTTON_H_PADDING = 6;
// The box, border included, and the gap between it and the text.
inline constexpr int CHECK_BOX_SIZE = 24;
inline constexpr int CHECK_BOX_BORDER_WIDTH = 3;
inline constexpr int CHECK_BOX_TEXT_GAP = 6;
// How far a text box's text stands in from its edges.
inline constexpr int TEXTBOX_INSET = 6;
// A scroll bar's width, and the space between its handle and its edges.
inline constexpr int SCROLLBAR_WIDTH = 16;
inline constexpr int SCROLLBAR_SPACING = 4;

// The dynamic property that marks a top-level window for the style sheet's window color.
inline constexpr const char* TOP_WINDOW = "top_window";
}  // namespace theme

// Fusion style, dark palette, default font and the one application style sheet.
void apply_theme(QApplication& app);

// A font of the theme's family at `pixel_size`.
QFont theme_font(int pixel_size, bool bold = false);

// Stand-in for the fixed-width font the log asks for.
QFont monospace_font(int pixel_size);

// Turns a color name the windows use ("gray", with its X11 value) or a "#rrggbb" value into
// "#RRGGBB".
QString hex_color(const QString& name);
