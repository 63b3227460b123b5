#include "gui/look.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>

#include <algorithm>

#include "gui/theme.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Property names under which a widget keeps its own options.
constexpr const char* FILL = "look_fill";
constexpr const char* HOVER = "look_hover";
constexpr const char* TEXT_COLOR = "look_text_color";
constexpr const char* RADIUS = "look_corner_radius";
constexpr const char* WIDTH = "look_width";
constexpr const char* HEIGHT = "look_height";

const QString TRANSPARENT = u"transparent"_s;

// A label of make_label(): its text sets its natural width but never a minimum one, so a long text
// is cut at the label's edge instead of widening the window.
class LayoutLabel : public QLabel {
  public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
};

template <typename T>
void store(QWidget* w, const char* name, const std::optional<T>& value) {
    if (value) w->setProperty(name, QVariant::fromValue(*value));
}

template <typename T>
std::optional<T> fetch(const QWidget* w, const char* name) {
    const QVariant v = w->property(name);
    if (!v.isValid()) return std::nullopt;
    return v.value<T>();
}

QString background(const QString& color) {
    return color == TRANSPARENT ? TRANSPARENT : hex_color(color);
}

QString style_for(const QWidget* w, const Look& look) {
    const QString sel =
        u"%1#%2"_s.arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
    QString body;
    if (look.fill) body += u"background-color: %1;"_s.arg(background(*look.fill));
    if (look.text_color) body += u"color: %1;"_s.arg(hex_color(*look.text_color));
    if (look.corner_radius) body += u"border-radius: %1px;"_s.arg(*look.corner_radius);
    if (look.height) body += u"min-height: %1px;"_s.arg(*look.height);
    if (look.width) {
        // A style sheet's min-width leaves out the padding; a button's width is the whole button.
        const int pad = qobject_cast<const QPushButton*>(w) ? 2 * theme::BUTTON_H_PADDING : 0;
        body += u"min-width: %1px;"_s.arg(std::max(0, *look.width - pad));
    }
    if (look.corner_radius && qobject_cast<const QLabel*>(w)) {
        // A rounded label keeps its text clear of the corners, so its fill shows around it.
        const int pad =
            std::min(*look.corner_radius, look.height.value_or(theme::WIDGET_HEIGHT) / 2);
        body += u"padding-left: %1px; padding-right: %1px;"_s.arg(pad);
    }
    QString sheet = u"%1 { %2 }"_s.arg(sel, body);
    if (qobject_cast<const QPushButton*>(w)) {
        if (look.hover)
            sheet += u"%1:hover { background-color: %2; }"_s.arg(sel, hex_color(*look.hover));
        // A disabled button keeps its fill; only its text dims.
        const QString bg = look.fill ? background(*look.fill) : theme::BUTTON_BG;
        sheet += u"%1:disabled { background-color: %2; color: %3; }"_s.arg(
            sel, bg, theme::DISABLED_BUTTON_TEXT);
    }
    return sheet;
}

}  // namespace

void configure(QWidget* widget, const Look& look) {
    if (widget->objectName().isEmpty()) {
        // Widgets are styled on the UI thread only.
        static int counter = 0;
        widget->setObjectName(u"look_%1"_s.arg(++counter));
    }
    store(widget, FILL, look.fill);
    store(widget, HOVER, look.hover);
    store(widget, TEXT_COLOR, look.text_color);
    store(widget, RADIUS, look.corner_radius);
    store(widget, WIDTH, look.width);
    store(widget, HEIGHT, look.height);
    // A label's text sits exactly at its padding: a label whose style sheet gives it a frame would
    // otherwise be indented by half the width of an "x" as well.
    if (auto* label = qobject_cast<QLabel*>(widget)) label->setIndent(0);
    widget->setStyleSheet(style_for(widget, look_of(widget)));
}

void configure_frame(QFrame* frame, const Look& look) {
    Look own = look;
    QWidget* parent = frame->parentWidget();
    if (!own.fill && qobject_cast<QFrame*>(parent) && !look_of(parent).fill)
        own.fill = theme::INNER_FRAME_BG;
    configure(frame, own);
}

Look look_of(const QWidget* widget) {
    Look l;
    l.fill = fetch<QString>(widget, FILL);
    l.hover = fetch<QString>(widget, HOVER);
    l.text_color = fetch<QString>(widget, TEXT_COLOR);
    l.corner_radius = fetch<int>(widget, RADIUS);
    l.width = fetch<int>(widget, WIDTH);
    l.height = fetch<int>(widget, HEIGHT);
    return l;
}

QLabel* make_label(QWidget* parent, const QString& name, const QString& text, const Look& look,
                   const QFont& font) {
    auto* label = new LayoutLabel(parent);
    // Text from the phone or the network must never be read as markup (nor load images).
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    if (!name.isEmpty()) label->setObjectName(name);
    label->setFont(font);
    configure(label, look);
    return label;
}

QFrame* make_frame(QWidget* parent, const QString& name, const Look& look) {
    auto* frame = new QFrame(parent);
    if (!name.isEmpty()) frame->setObjectName(name);
    configure_frame(frame, look);
    return frame;
}

QPushButton* make_button(QWidget* parent, const QString& name, const QString& text,
                         const Look& look, const QFont& font) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFont(font);
    configure(button, look);
    return button;
}

QVBoxLayout* column_of(QWidget* frame) {
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

void add_centered(QVBoxLayout* column, QWidget* widget, int top_padding, int bottom_padding) {
    column->addSpacing(top_padding);
    column->addWidget(widget, 0, Qt::AlignHCenter);
    column->addSpacing(bottom_padding);
}

void add_full_width(QVBoxLayout* column, QWidget* widget, int horizontal_padding,
                    int vertical_padding) {
    auto* line = new QHBoxLayout;
    line->setContentsMargins(horizontal_padding, 0, horizontal_padding, 0);
    line->addWidget(widget);
    column->addSpacing(vertical_padding);
    column->addLayout(line);
    column->addSpacing(vertical_padding);
}
