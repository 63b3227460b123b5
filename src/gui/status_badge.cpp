/*
 * Shows what is known of the phone as a rounded label. Each State maps to one text and fill pair.
 * The constructor shows the searching pair, and set_state swaps in the text and fill of the state
 * it is given.
 */
#include "gui/status_badge.h"

#include "gui/look.h"
#include "gui/theme.h"

using namespace Qt::Literals::StringLiterals;

namespace {

struct Shown {
    QString text;
    QString fill;
};

const Shown SEARCHING{u"  Searching...  "_s, u"#444444"_s};
const Shown CONNECTED{u"  Phone Connected  "_s, u"#228B22"_s};
const Shown UNAUTHORIZED{u"  Tap Allow on Phone  "_s, u"#D2691E"_s};
const Shown DISCONNECTED{u"  Phone Disconnected  "_s, u"#8B0000"_s};

// searching leaves the switch and takes the SEARCHING return below it, as does any value outside
// the four named states.
const Shown& shown(StatusBadge::State state) {
    switch (state) {
        case StatusBadge::State::connected:
            return CONNECTED;
        case StatusBadge::State::unauthorized:
            return UNAUTHORIZED;
        case StatusBadge::State::disconnected:
            return DISCONNECTED;
        case StatusBadge::State::searching:
            break;
    }
    return SEARCHING;
}

}  // namespace

StatusBadge::StatusBadge(QWidget* parent) : QLabel(parent) {
    setObjectName(u"lbl_badge"_s);
    setFont(theme_font(11));
    setText(SEARCHING.text);
    // The 8 px corner radius is given only here; set_state passes the fill alone.
    configure(this, {.fill = SEARCHING.fill, .corner_radius = 8});
}

void StatusBadge::set_state(State state) {
    const Shown& s = shown(state);
    setText(s.text);
    configure(this, {.fill = s.fill});
}
