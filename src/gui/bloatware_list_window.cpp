#include "gui/bloatware_list_window.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/look.h"
#include "gui/result_rows.h"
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
    : QWidget(main_window, Qt::Window) {
    setObjectName(u"bloatware_list_window"_s);
    prepare_result_window(this, WINDOW_TITLE, WINDOW_WIDTH, WINDOW_HEIGHT);

    QVBoxLayout* column = add_column_with_heading(this, HEADING);

    auto* count = new QLabel(COUNT_TEXT.arg(found.size()), this);
    count->setObjectName(u"count_text"_s);
    count->setTextFormat(Qt::PlainText);
    count->setAlignment(Qt::AlignCenter);
    count->setFont(theme_font(11));
    configure(count, {.text_color = u"#AAAAAA"_s});
    column->addWidget(count, 0, Qt::AlignHCenter);
    column->addSpacing(10);

    ResultList list(this, column, icons);
    for (const BloatwareEntry& entry : found)
        m_rows.append(list.add_row(entry.package, false, LABEL_PREFIX + entry.label,
                                   RowLine::table_label, 3));
    list.finish();

    QPushButton* remove = make_button(this, u"btn_remove_bloatware"_s, REMOVE_TEXT,
                                      {.fill = u"#5a3a8a"_s, .hover = u"#432a6a"_s, .height = 45},
                                      theme_font(13, true));
    on_press_once(remove, {remove}, [this] { emit uninstall_requested(); });
    add_centred(column, remove, 15, 15);
}

QStringList BloatwareListWindow::ticked() const {
    return ticked_of(m_rows);
}
