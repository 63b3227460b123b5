// The bloatware finder's result window: its texts, rows in the order found, and its one button.
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "gui/bloatware_list_window.h"
#include "gui/look.h"
#include "support/result_window_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using BloatwareWindow = ResultWindowTest<BloatwareListWindow, BloatwareEntry>;

// The fixed second line of the count text; each expected count text is the first line with the
// number, a newline, then this line.
const QString SECOND_LINE =
    u"Safe to remove \u2014 stays in system partition, just hidden from user."_s;

// A single entry is enough to check the frame, the fonts and colors of every kind of text, and the
// button.
TEST_F(BloatwareWindow, FrameTextsFontsAndColors) {
    BloatwareListWindow* w =
        open({{"com.samsung.android.bixby.agent", "Samsung Bixby (voice assistant)"}});
    EXPECT_EQ(w->windowTitle(), u"Pre-installed Bloatware"_s);
    EXPECT_EQ(w->size(), QSize(600, 660));
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_FALSE(w->isModal());
    EXPECT_FALSE(w->windowIcon().isNull());

    auto* heading = find_widget<QLabel>(*w, "heading");
    EXPECT_EQ(heading->text(), u"Remove Pre-installed Bloatware"_s);
    EXPECT_EQ(heading->font().pixelSize(), 15);
    EXPECT_TRUE(heading->font().bold());

    auto* count = find_widget<QLabel>(*w, "count_text");
    EXPECT_EQ(count->text(), "Found 1 useless pre-installed apps.\n" + SECOND_LINE);
    EXPECT_EQ(count->font().pixelSize(), 11);
    EXPECT_EQ(text_color_of(count), u"#AAAAAA"_s);

    // The package name is the box's own text, while its description sits on a separate label_line
    // label with two leading spaces.
    auto* box = find_widget<QCheckBox>(*w, {});
    EXPECT_EQ(box->text(), u"com.samsung.android.bixby.agent"_s);
    EXPECT_EQ(box->font().pixelSize(), 11);
    auto* line = find_widget<QLabel>(*w, "label_line");
    EXPECT_EQ(line->text(), u"  Samsung Bixby (voice assistant)"_s);
    EXPECT_EQ(line->font().pixelSize(), 9);
    EXPECT_EQ(text_color_of(line), u"#888888"_s);

    auto* button = find_widget<QPushButton>(*w, "btn_remove_bloatware");
    EXPECT_EQ(button->text(), u"REMOVE Selected Bloatware"_s);
    EXPECT_EQ(button->font().pixelSize(), 13);
    EXPECT_TRUE(button->font().bold());
    EXPECT_EQ(look_of(button).fill, u"#5a3a8a"_s);
    EXPECT_EQ(look_of(button).hover, u"#432a6a"_s);
    EXPECT_EQ(button->height(), 45);
}

TEST_F(BloatwareWindow, RowsFollowTheOrderFoundAllUnticked) {
    const QList<BloatwareEntry> found = {
        {"com.z.last", "Zed"}, {"com.a.first", "Ay"}, {"com.m.mid", "Em <b>bold</b>"}};
    BloatwareListWindow* w = open(found);
    const QList<QCheckBox*> boxes = on_screen_order<QCheckBox>(*w, {});
    EXPECT_EQ(texts_of(boxes), (QStringList{"com.z.last", "com.a.first", "com.m.mid"}));
    EXPECT_EQ(ticks_of(boxes), (QList<bool>{false, false, false}));
    QStringList lines;
    for (QLabel* l : on_screen_order<QLabel>(*w, u"label_line"_s)) {
        lines << l->text();
        EXPECT_EQ(l->textFormat(), Qt::PlainText);
    }
    EXPECT_EQ(lines, (QStringList{"  Zed", "  Ay", "  Em <b>bold</b>"}));
    EXPECT_EQ(find_widget<QLabel>(*w, "count_text")->text(),
              "Found 3 useless pre-installed apps.\n" + SECOND_LINE);
    // ticked() follows row order, not click order: clicking row 2 and then row 0 still gives
    // {com.z.last, com.m.mid}.
    EXPECT_TRUE(w->ticked().isEmpty());
    boxes[2]->click();
    boxes[0]->click();
    EXPECT_EQ(w->ticked(), (QStringList{"com.z.last", "com.m.mid"}));
}

// A name found twice keeps two rows, but ticked() gives each name once, in the place of its first
// ticked row.
TEST_F(BloatwareWindow, ANameListedTwiceKeepsBothRowsAndIsHandedOverOnce) {
    BloatwareListWindow* w = open({{"com.dup", "Dup"}, {"com.x", "Ex"}, {"com.dup", "Dup"}});
    const QList<QCheckBox*> boxes = on_screen_order<QCheckBox>(*w, {});
    EXPECT_EQ(texts_of(boxes), (QStringList{"com.dup", "com.x", "com.dup"}));
    for (QCheckBox* box : boxes) box->click();
    // With all three rows ticked, com.dup comes once, at its first row.
    EXPECT_EQ(w->ticked(), (QStringList{"com.dup", "com.x"}));
    // With the first row unticked, the name comes where its other row stands.
    boxes[0]->click();
    // Once row 0 is unticked, the third row is the first ticked row for com.dup, so it now follows
    // com.x.
    EXPECT_EQ(w->ticked(), (QStringList{"com.x", "com.dup"}));
}

TEST_F(BloatwareWindow, Screenshot) {
    const QList<BloatwareEntry> found = {
        {"com.samsung.android.bixby.agent", "Samsung Bixby (voice assistant)"},
        {"com.microsoft.skydrive", "OneDrive"},
        {"com.linkedin.android", "LinkedIn"},
        {"com.netflix.mediaclient", "Netflix"},
    };
    // Only two of the four packages get cached icons, so the rows for the other two keep the
    // placeholder.
    cache_icons({"com.microsoft.skydrive", "com.linkedin.android"});
    auto* w = new BloatwareListWindow(m_main_window, found, cached_icons());
    w->show();
    const QList<QLabel*> labels = on_screen_order<QLabel>(*w, u"icon_lbl"_s);
    // Row 0's package has no cached icon, so its pixmap key marks the placeholder; the wait ends
    // when rows 1 and 2 have swapped in their cached icons.
    const qint64 placeholder = labels[0]->pixmap().cacheKey();
    wait_until([&] {
        return labels[1]->pixmap().cacheKey() != placeholder &&
               labels[2]->pixmap().cacheKey() != placeholder;
    });
    // Ticking one row lets the picture show a ticked box next to unticked ones.
    on_screen_order<QCheckBox>(*w, {})[1]->click();
    drain_events();
    EXPECT_FALSE(save_screenshot(w, u"bloatware_window"_s).isEmpty());
}

}  // namespace
