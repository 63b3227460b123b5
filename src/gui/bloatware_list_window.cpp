/*
 * Builds the window that lists the pre-installed packages found: a count line, one unticked row
 * per entry, then a single remove button. The constructor's call order sets the column's order
 * from top to bottom. A press on the button only emits uninstall_requested; this window removes
 * nothing itself, so the ticked rows are acted on by whatever handles that signal.
 */
#include "gui/bloatware_list_window.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/look.h"
#include "gui/theme.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString WINDOW_TITLE = u"Pre-installed Bloatware"_s;
constexpr int WINDOW_WIDTH = 600, WINDOW_HEIGHT = 660;
const QString HEADING = u"Remove Pre-installed Bloatware"_s;
const QString COUNT_TEXT =
    u"Found %1 useless pre-installed apps.\n"
    u"Safe to remove \u2014 stays in system partition, just hidden from user."_s;
const QString LABEL_PREFIX = u"  "_s;
const QString REMOVE_TEXT = u"REMOVE Selected Bloatware"_s;

}  // namespace

BloatwareListWindow::BloatwareListWindow(QWidget* main_window, const QList<BloatwareEntry>& found,
                                         const IconConfig& icons)
    : ResultWindow(main_window, {.name = u"bloatware_list_window"_s,
                                 .title = WINDOW_TITLE,
                                 .size = {WINDOW_WIDTH, WINDOW_HEIGHT},
                                 .heading = HEADING}) {
    add_count_text(found.size());
    add_rows(found, icons);
    add_button();
}

void BloatwareListWindow::add_count_text(qsizetype count) {
    // With 12 entries the first line reads "Found 12 useless pre-installed apps."; plain-text
    // format keeps the string from being read as rich text.
    auto* text = new QLabel(COUNT_TEXT.arg(count), this);
    text->setObjectName(u"count_text"_s);
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignCenter);
    text->setFont(theme_font(11));
    configure(text, {.text_color = u"#AAAAAA"_s});
    column()->addWidget(text, 0, Qt::AlignHCenter);
    column()->addSpacing(10);
}

void BloatwareListWindow::add_rows(const QList<BloatwareEntry>& found, const IconConfig& icons) {
    ResultList& list = start_list(icons);
    for (const BloatwareEntry& entry : found)
        list.add_row(entry.package, false, LABEL_PREFIX + entry.label, RowLine::table_label, 3);
    // Called once, after the last row has been added and before the button is placed below the
    // list.
    list.finish();
}

void BloatwareListWindow::add_button() {
    QPushButton* remove = make_button(this, u"btn_remove_bloatware"_s, REMOVE_TEXT,
                                      {.fill = u"#5a3a8a"_s, .hover = u"#432a6a"_s, .height = 45},
                                      theme_font(13, true));
    // The press does nothing here except emit the signal; the removal itself runs in the signal's
    // handler.
    on_press_once(remove, [this] { emit uninstall_requested(); });
    add_centered(column(), remove, 15, 15);
}
