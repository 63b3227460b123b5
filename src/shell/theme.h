// The dark look: application-wide defaults and the per-widget options of a layout row.
#pragma once

#include <QFont>
#include <QString>

#include <optional>

class QApplication;
class QWidget;

// Colours of the theme's dark defaults.
namespace theme {
inline constexpr const char* WINDOW_BG = "#242424";
inline constexpr const char* FRAME_BG = "#2B2B2B";
inline constexpr const char* INNER_FRAME_BG = "#333333";
inline constexpr const char* BUTTON_BG = "#1F6AA5";
inline constexpr const char* BUTTON_HOVER = "#144870";
inline constexpr const char* TEXT = "#DCE4EE";
inline constexpr const char* DISABLED_BUTTON_TEXT = "#999999";
inline constexpr const char* TEXTBOX_BG = "#1D1E1E";
inline constexpr int DEFAULT_FONT_PX = 13;
}  // namespace theme

// A widget's own options, as a layout row gives them; unset options keep the theme's default.
struct Look {
    std::optional<QString> fg_color{};  // fill; "transparent" shows the parent
    std::optional<QString> hover_color{};
    std::optional<QString> text_color{};
    std::optional<int> corner_radius{};
    std::optional<int> width{};
    std::optional<int> height{};
};

// Fusion style, dark palette, default font and the one application style sheet.
void apply_theme(QApplication& app);

// A font of the theme's family at `pixel_size`.
QFont theme_font(int pixel_size, bool bold = false);

// Stand-in for the fixed-width font the log asks for.
QFont monospace_font(int pixel_size);

// Turns a colour name of the original toolkit ("gray") or a "#rrggbb" value into "#RRGGBB".
QString tk_color(const QString& name);

// Merges `look` into the options `widget` already has and restyles it. Gives the widget an
// object name when it has none, since its style sheet selects it by name.
void configure(QWidget* widget, const Look& look);

// The options `widget` has been given so far.
Look look_of(const QWidget* widget);
