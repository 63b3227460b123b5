/*
 * Builds the window that lists a smart scan's rated apps: under the shared heading come one count
 * chip per section, then the list with a band before each non-empty section and its rows, then two
 * action buttons. The SECTIONS table drives both the chips and the bands, so both follow its
 * order. High-risk rows start ticked. The first press of either button disables both and emits
 * that button's one signal, leaving the caller to read ticked().
 */
#include "gui/smart_app_list_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/look.h"
#include "gui/theme.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString WINDOW_TITLE = u"Smart Scan Results"_s;
constexpr int WINDOW_WIDTH = 640, WINDOW_HEIGHT = 720;
const QString HEADING = u"Smart Threat Scanner"_s;
const QString CHIP_TEXT = u"  %1 %2  "_s;
const QString REASON_PREFIX = u"  \u26A0  "_s;
const QString REASON_SEPARATOR = u"   \u2022   "_s;
const QString UNINSTALL_TEXT = u"UNINSTALL Selected"_s;
const QString AUTOSTART_TEXT = u"Disable Auto-start Only"_s;
constexpr int BUTTON_WIDTH = 220;

// One section of the window: the risk it gathers, and the words and colors of its chip and band.
// `key` forms the object names "chip_<key>" and "section_<key>".
struct Section {
    RiskLevel risk;
    const char* key;  // names its chip and band
    QString chip_words;
    QString title;
    QString chip_fill;
    QString chip_text;
    QString band_fill;
    QString title_color;
};

// The order here sets the order of the chips and of the bands: high, suspicious, safe.
const Section SECTIONS[] = {
    {RiskLevel::high, "high", u"HIGH RISK"_s, u"HIGH RISK \u2014 Likely causing ads/popups"_s,
     u"#5A1A1A"_s, u"#FF6666"_s, u"#3A1010"_s, u"#FF6666"_s},
    {RiskLevel::suspicious, "suspicious", u"SUSPICIOUS"_s,
     u"SUSPICIOUS \u2014 Review recommended"_s, u"#3A2A0A"_s, u"#FFA500"_s, u"#2A1E08"_s,
     u"#FFA500"_s},
    {RiskLevel::safe, "safe", u"SAFE"_s, u"Other 3rd-party Apps"_s, u"#1A2A1A"_s, u"#32CD32"_s,
     u"#1A1A1A"_s, u"#888888"_s},
};

// A container whose horizontal line, with no margins or spacing, is handed back through `line` so
// the caller adds its own spacing. It is a plain QWidget, which the application style sheet's
// `.QFrame` rule does not match, so it keeps no fill.
QWidget* transparent_box(QWidget* parent, const QString& name, QHBoxLayout** line) {
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    *line = new QHBoxLayout(box);
    (*line)->setContentsMargins(0, 0, 0, 0);
    (*line)->setSpacing(0);
    return box;
}

// The band sits in a layout with 5 px at the sides, 10 px above and 2 px below. Going through
// add_band means the next row starts in a new block below it.
void add_section_band(ResultList& list, const Section& section) {
    auto* band = new QFrame(list.content());
    band->setObjectName(u"section_%1"_s.arg(QLatin1StringView(section.key)));
    configure_frame(band, {.fill = section.band_fill, .corner_radius = 6});
    auto* inside = new QVBoxLayout(band);
    inside->setContentsMargins(8, 6, 8, 6);
    auto* title = new QLabel(u"  "_s + section.title, band);
    title->setObjectName(u"section_title"_s);
    title->setTextFormat(Qt::PlainText);
    title->setFont(theme_font(11, true));
    configure(title, {.text_color = section.title_color});
    inside->addWidget(title, 0, Qt::AlignLeft);
    auto* padded = new QHBoxLayout;
    padded->setContentsMargins(5, 10, 5, 2);
    padded->addWidget(band);
    list.add_band(padded);
}

// No reasons give an empty line, which add_row leaves out. Reasons {"a", "b"} give "  ⚠  a   •
// b".
QString reason_line(const QStringList& reasons) {
    return reasons.isEmpty() ? QString() : REASON_PREFIX + reasons.join(REASON_SEPARATOR);
}

}  // namespace

SmartAppListWindow::SmartAppListWindow(QWidget* main_window, const QList<ScanResult>& results,
                                       const IconConfig& icons)
    : ResultWindow(main_window, {.name = u"smart_app_list_window"_s,
                                 .title = WINDOW_TITLE,
                                 .size = {WINDOW_WIDTH, WINDOW_HEIGHT},
                                 .heading = HEADING}) {
    // The order of these calls is the order in the column: chips, then list, then buttons.
    add_chips(results);
    add_sections(results, icons);
    add_buttons();
}

void SmartAppListWindow::add_chips(const QList<ScanResult>& results) {
    QHBoxLayout* chips = nullptr;
    QWidget* summary = transparent_box(this, u"summary_frame"_s, &chips);
    const QFont chip_font = theme_font(11, true);
    for (const Section& section : SECTIONS) {
        // Counts over all results for each section, so a section with no results still gets a chip
        // showing 0. Three high-risk results give "  3 HIGH RISK  ".
        const auto count = std::count_if(results.begin(), results.end(), [&](const ScanResult& r) {
            return r.risk == section.risk;
        });
        auto* chip = new QLabel(CHIP_TEXT.arg(count).arg(section.chip_words), summary);
        chip->setObjectName(u"chip_%1"_s.arg(QLatin1StringView(section.key)));
        chip->setFont(chip_font);
        configure(chip,
                  {.fill = section.chip_fill, .text_color = section.chip_text, .corner_radius = 6});
        // 4 px on each side of a chip puts neighbouring chips 8 px apart.
        chips->addSpacing(4);
        chips->addWidget(chip);
        chips->addSpacing(4);
    }
    add_centered(column(), summary, 0, 8);
}

void SmartAppListWindow::add_sections(const QList<ScanResult>& results, const IconConfig& icons) {
    // The one start_list call of this window, made after the chips so the list stands below them.
    ResultList& list = start_list(icons);
    for (const Section& section : SECTIONS) {
        // Pointers into `results`, which outlives this loop. Members keep the order of `results`.
        QList<const ScanResult*> members;
        for (const ScanResult& r : results)
            if (r.risk == section.risk) members.append(&r);
        if (members.isEmpty()) continue;
        add_section_band(list, section);
        // Only high-risk rows start ticked and use the high_reasons line look; every row gets 2 px
        // above and below.
        const bool high = section.risk == RiskLevel::high;
        for (const ScanResult* r : members)
            list.add_row(r->package, high, reason_line(r->reasons),
                         high ? RowLine::high_reasons : RowLine::other_reasons, 2);
    }
    // Called after the last row, so the rows keep to the top of the area and their icon look-ups
    // begin.
    list.finish();
}

void SmartAppListWindow::add_buttons() {
    QHBoxLayout* buttons = nullptr;
    QWidget* button_box = transparent_box(this, u"btn_frame"_s, &buttons);
    const QFont button_font = theme_font(13, true);
    QPushButton* uninstall = make_button(
        button_box, u"btn_uninstall"_s, UNINSTALL_TEXT,
        {.fill = u"#8B0000"_s, .hover = u"#600000"_s, .width = BUTTON_WIDTH, .height = 45},
        button_font);
    QPushButton* autostart = make_button(
        button_box, u"btn_disable_autostart"_s, AUTOSTART_TEXT,
        {.fill = u"#1a4a6b"_s, .hover = u"#153a55"_s, .width = BUTTON_WIDTH, .height = 45},
        button_font);
    for (QPushButton* b : {uninstall, autostart}) {
        buttons->addSpacing(8);
        buttons->addWidget(b);
        buttons->addSpacing(8);
    }
    // Both buttons go through on_press_once, so the first press disables both and only that
    // button's signal is emitted.
    on_press_once(uninstall, [this] { emit uninstall_requested(); });
    on_press_once(autostart, [this] { emit autostart_block_requested(); });
    add_centered(column(), button_box, 15, 15);
}
