// The dark look's application-wide defaults: colours, fonts, and the one application style sheet.
#pragma once

#include <QFont>
#include <QString>

class QApplication;

// Colours of the theme's dark defaults.
namespace theme {
using namespace Qt::Literals::StringLiterals;
inline const QString WINDOW_BG = u"#242424"_s;
inline const QString FRAME_BG = u"#2B2B2B"_s;
inline const QString INNER_FRAME_BG = u"#333333"_s;
inline const QString BUTTON_BG = u"#1F6AA5"_s;
inline const QString BUTTON_HOVER = u"#144870"_s;
inline const QString TEXT = u"#DCE4EE"_s;
inline const QString DISABLED_BUTTON_TEXT = u"#999999"_s;
inline const QString TEXTBOX_BG = u"#1D1E1E"_s;
inline constexpr int DEFAULT_FONT_PX = 13;
// Space between a button's text and its sides (the application style sheet's padding).
inline constexpr int BUTTON_PADDING_X = 6;
// The dynamic property that marks a top-level window for the style sheet's window colour.
inline constexpr const char* TOP_WINDOW = "top_window";
}  // namespace theme

// Fusion style, dark palette, default font and the one application style sheet.
void apply_theme(QApplication& app);

// A font of the theme's family at `pixel_size`.
QFont theme_font(int pixel_size, bool bold = false);

// Stand-in for the fixed-width font the log asks for.
QFont monospace_font(int pixel_size);

// Turns a colour name of the layouts ("gray", with its X11 value) or a "#rrggbb" value into
// "#RRGGBB".
QString hex_color(const QString& name);
