/*
 * Sets the application-wide dark theme and gives each widget its own look. apply_theme installs
 * the Fusion style, a palette, the default font and a global style sheet. configure stores a
 * widget's Look options as dynamic properties, merged with any set before. It then writes a style
 * rule selected by the widget's class and object name. look_of reads those properties back so
 * other code can inspect a widget's look, and tk_color turns colour names into upper-case hex.
 */
#include <QApplication>
#include <QColor>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStyleFactory>
#include <QVariant>

#include "shell/theme.h"

namespace {

// `.QFrame` matches plain QFrame widgets only, not subclasses such as QLabel; the per-widget
// sheets that configure sets take precedence over these defaults.
const char* const APP_STYLE_SHEET = R"(
QWidget[ctkWindow="true"] { background-color: #242424; }
.QFrame { background-color: #2B2B2B; border: none; border-radius: 6px; }
QLabel { background: transparent; color: #DCE4EE; min-height: 28px; }
QPushButton { background-color: #1F6AA5; color: #DCE4EE; border: none; border-radius: 6px;
              min-width: 140px; min-height: 28px; padding: 0px 6px; }
QPushButton:hover { background-color: #144870; }
QPushButton:disabled { background-color: #1F6AA5; color: #999999; }
QCheckBox { color: #DCE4EE; spacing: 6px; min-height: 24px; }
QCheckBox:disabled { color: #737373; }
QCheckBox::indicator { width: 18px; height: 18px; border: 3px solid #949A9F; border-radius: 6px; }
QCheckBox::indicator:checked { background-color: #1F6AA5; border-color: #1F6AA5; }
QPlainTextEdit { background-color: #1D1E1E; color: #DCE4EE; border: none; border-radius: 6px;
                 padding: 6px; }
QScrollArea { background-color: #2B2B2B; border: none; border-radius: 6px; }
QScrollBar:vertical { background: transparent; width: 16px; margin: 4px; }
QScrollBar::handle:vertical { background-color: #696969; border-radius: 4px; min-height: 20px; }
QScrollBar::handle:vertical:hover { background-color: #878787; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }
)";

// Property names under which a widget keeps its own options.
constexpr const char* FG = "ctk_fg_color";
constexpr const char* HOVER = "ctk_hover_color";
constexpr const char* TEXT_COLOR = "ctk_text_color";
constexpr const char* RADIUS = "ctk_corner_radius";
constexpr const char* WIDTH = "ctk_width";
constexpr const char* HEIGHT = "ctk_height";

template <typename T>
void store(QWidget* w, const char* name, const std::optional<T>& value) {
    // An option left unset writes nothing, so an earlier value on the widget stays; this way
    // options can be added but never cleared.
    if (value) w->setProperty(name, QVariant::fromValue(*value));
}

template <typename T>
std::optional<T> fetch(const QWidget* w, const char* name) {
    const QVariant v = w->property(name);
    // An invalid variant means the property was never set, which gives an empty optional.
    if (!v.isValid()) return std::nullopt;
    return v.value<T>();
}

QString fill(const QString& color) {
    // "transparent" is passed on as it is; every other name goes through tk_color.
    return color == QLatin1String("transparent") ? QStringLiteral("transparent") : tk_color(color);
}

QString style_for(const QWidget* w, const Look& look) {
    // A selector such as "QLabel#look_3", so the rule matches this one widget only.
    const QString sel = QStringLiteral("%1#%2").arg(
        QString::fromLatin1(w->metaObject()->className()), w->objectName());
    QString body;
    if (look.fg_color) body += QStringLiteral("background-color: %1;").arg(fill(*look.fg_color));
    if (look.text_color) body += QStringLiteral("color: %1;").arg(tk_color(*look.text_color));
    if (look.corner_radius) body += QStringLiteral("border-radius: %1px;").arg(*look.corner_radius);
    // Height and width become minimum sizes, not fixed ones.
    if (look.height) body += QStringLiteral("min-height: %1px;").arg(*look.height);
    if (look.width) body += QStringLiteral("min-width: %1px;").arg(*look.width);
    QString sheet = QStringLiteral("%1 { %2 }").arg(sel, body);
    if (qobject_cast<const QPushButton*>(w)) {
        if (look.hover_color)
            sheet += QStringLiteral("%1:hover { background-color: %2; }")
                         .arg(sel, tk_color(*look.hover_color));
        // A disabled button keeps its fill; only its text dims.
        const QString bg =
            look.fg_color ? fill(*look.fg_color) : QString::fromLatin1(theme::BUTTON_BG);
        sheet += QStringLiteral("%1:disabled { background-color: %2; color: %3; }")
                     .arg(sel, bg, QString::fromLatin1(theme::DISABLED_BUTTON_TEXT));
    }
    return sheet;
}

}  // namespace

void apply_theme(QApplication& app) {
    // The Fusion style renders the same on every platform and follows the palette set below.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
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
    // Only disabled button text gets a separate colour; every other role uses the same palette in
    // all states.
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(theme::DISABLED_BUTTON_TEXT));
    app.setPalette(p);
    app.setFont(theme_font(theme::DEFAULT_FONT_PX));
    app.setStyleSheet(QString::fromLatin1(APP_STYLE_SHEET));
}

QFont theme_font(int pixel_size, bool bold) {
    // If Roboto is not installed, Qt substitutes another font.
    QFont f(QStringLiteral("Roboto"));
    f.setPixelSize(pixel_size);
    f.setBold(bold);
    return f;
}

QFont monospace_font(int pixel_size) {
#ifdef Q_OS_WIN
    QFont f(QStringLiteral("Consolas"));
#else
    // Outside Windows the system's fixed-width font is used instead of a named one.
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
#endif
    // The hint steers font substitution toward a fixed-width face if the named font is missing.
    f.setStyleHint(QFont::Monospace);
    f.setPixelSize(pixel_size);
    return f;
}

QString tk_color(const QString& name) {
    // The few named colours the layouts use, with their Tk values.
    if (name.compare(QLatin1String("gray"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("grey"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("#BEBEBE");
    const QColor c(name);
    // Valid names become upper-case #RRGGBB, e.g. "#1a6bb5" gives "#1A6BB5"; a name QColor cannot
    // read is returned unchanged.
    return c.isValid() ? c.name(QColor::HexRgb).toUpper() : name;
}

void configure(QWidget* widget, const Look& look) {
    if (widget->objectName().isEmpty()) {
        // Widgets are styled on the UI thread only.
        static int counter = 0;
        widget->setObjectName(QStringLiteral("look_%1").arg(++counter));
    }
    store(widget, FG, look.fg_color);
    store(widget, HOVER, look.hover_color);
    store(widget, TEXT_COLOR, look.text_color);
    store(widget, RADIUS, look.corner_radius);
    store(widget, WIDTH, look.width);
    store(widget, HEIGHT, look.height);
    // Styles from the merged stored look rather than `look` alone, so a second configure call
    // keeps the options set by the first.
    widget->setStyleSheet(style_for(widget, look_of(widget)));
}

Look look_of(const QWidget* widget) {
    Look l;
    l.fg_color = fetch<QString>(widget, FG);
    l.hover_color = fetch<QString>(widget, HOVER);
    l.text_color = fetch<QString>(widget, TEXT_COLOR);
    // The radius and the sizes are stored as ints and read back as ints, in pixels.
    l.corner_radius = fetch<int>(widget, RADIUS);
    l.width = fetch<int>(widget, WIDTH);
    l.height = fetch<int>(widget, HEIGHT);
    return l;
}
