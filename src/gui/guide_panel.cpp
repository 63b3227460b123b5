/*
 * Builds the no-phone panel as one column: an orange heading and a gray instruction, both
 * centered, then one full-width row per entry of STEPS in array order, and a stretch taking the
 * leftover height. Each row is a transparent frame with a fixed-width blue title beside its
 * description, and both labels carry a role property.
 */
#include "gui/guide_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <array>

#include "gui/look.h"
#include "gui/theme.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString GUIDE_HEADING = u"No Phone Detected"_s;
const QString GUIDE_INSTRUCTION = u"Follow these steps to connect your Android phone:"_s;
// Tests tell step titles from descriptions by this property.
constexpr const char* GUIDE_ROLE = "guide_role";

struct GuideStep {
    QString title;
    QString description;
};
const std::array<GuideStep, 6> STEPS{{
    {u"Step 1:"_s, u"Go to  Settings > About Phone"_s},
    {u"Step 2:"_s, u"Tap 'Build Number' 7 times to unlock Developer Options"_s},
    {u"Step 3:"_s, u"Go to  Settings > Developer Options"_s},
    {u"Step 4:"_s, u"Enable 'USB Debugging'"_s},
    {u"Step 5:"_s, u"Plug the phone to this PC via USB cable"_s},
    {u"Step 6:"_s, u"Tap 'Allow' on the phone when prompted"_s},
}};

}  // namespace

GuidePanel::GuidePanel(QWidget* parent) : QFrame(parent) {
    setObjectName(u"guide_frame"_s);
    configure_frame(this, {.corner_radius = 10});
    QVBoxLayout* column = column_of(this);
    add_centered(column,
                 make_label(this, u"guide_heading"_s, GUIDE_HEADING, {.text_color = u"#FFA500"_s},
                            theme_font(15, true)),
                 15, 3);
    add_centered(column,
                 make_label(this, u"guide_instruction"_s, GUIDE_INSTRUCTION,
                            {.text_color = u"gray"_s}, theme_font(theme::DEFAULT_FONT_PX)),
                 0, 10);
    for (const GuideStep& step : STEPS) {
        // The transparent fill lets the guide frame's color show through; with no fill,
        // configure_frame would give the row the lighter inner-frame color, since its parent is a
        // frame with no fill of its own.
        QFrame* row = make_frame(this, {}, {.fill = u"transparent"_s});
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        // A fixed width for every title lines the descriptions up.
        QLabel* title = make_label(row, {}, step.title, {.text_color = u"#3B82F6"_s, .width = 70},
                                   theme_font(theme::DEFAULT_FONT_PX, true));
        title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        title->setProperty(GUIDE_ROLE, u"step_title"_s);
        QLabel* text =
            make_label(row, {}, step.description, {}, theme_font(theme::DEFAULT_FONT_PX));
        text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        text->setProperty(GUIDE_ROLE, u"step_description"_s);
        line->addWidget(title);
        line->addWidget(text);
        // The trailing stretch keeps the title and description packed at the left of the row.
        line->addStretch(1);
        // Each row gets 2 px of spacing above and below, so neighbouring steps sit 4 px apart,
        // with 30 px at each side.
        add_full_width(column, row, 30, 2);
    }
    column->addStretch(1);
}
