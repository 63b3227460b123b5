// The one look helper: a widget's own options turned into its style sheet, so that each widget a
// window is built of takes one call.
#pragma once

#include <QFont>
#include <QString>

#include <optional>

class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// A widget's own options, as the code that builds a window gives them; unset options keep the
// theme's default.
struct Look {
    std::optional<QString> fill{};  // background; "transparent" shows the parent
    std::optional<QString> hover{};
    std::optional<QString> text_color{};
    std::optional<int> corner_radius{};
    std::optional<int> width{};
    std::optional<int> height{};
};

// Merges `look` into the options `widget` already has and restyles it. Gives the widget an
// object name when it has none, since its style sheet selects it by name. UI thread only.
void configure(QWidget* widget, const Look& look);

// As configure(), plus the frame rule: a frame inside a frame that keeps the default color is
// drawn one step lighter.
void configure_frame(QFrame* frame, const Look& look);

// The options `widget` has been given so far.
Look look_of(const QWidget* widget);

// New widgets, each with its object name (may be empty), text, look and font. A label shows its
// text as plain text, also later texts set on it, and is cut rather than widen its window.
QLabel* make_label(QWidget* parent, const QString& name, const QString& text, const Look& look,
                   const QFont& font);
QFrame* make_frame(QWidget* parent, const QString& name, const Look& look);
QPushButton* make_button(QWidget* parent, const QString& name, const QString& text,
                         const Look& look, const QFont& font);

// A column with no margins or spacing of its own, filling `frame`.
QVBoxLayout* column_of(QWidget* frame);
// Adds `widget` to `column`, centered, with vertical padding above and below.
void add_centered(QVBoxLayout* column, QWidget* widget, int top_padding, int bottom_padding);
// Adds `widget` stretched across the width, with horizontal and vertical padding.
void add_full_width(QVBoxLayout* column, QWidget* widget, int horizontal_padding,
                    int vertical_padding);
