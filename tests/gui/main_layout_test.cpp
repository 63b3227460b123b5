// The main window as the user first sees it: texts, colors, fonts and which panel shows.
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gui/look.h"
#include "gui/main_window.h"
#include "support/fixtures_gui.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Each test gets new folders and a new main window built with offline settings, so no test sees
// changes that another test made.
class MainLayout : public FreshFolders {
  protected:
    void SetUp() override {
        FreshFolders::SetUp();
        m_app = make_app(offline_settings(), folders());
        // Runs drain_events once before any test body reads the window, so the checks see it after
        // its first queued events have been handled.
        drain_events();
    }
    template <typename W>
    W* find(const char* name) {
        // Looks up a descendant of the main window by object name, typed as W. Callers assert
        // against nullptr where a missing widget has to fail without crashing.
        return find_widget<W>(*m_app, name);
    }
    // Set in SetUp and nullptr before it.
    FonwickToolApp* m_app = nullptr;
};

// One expected widget: its object name, the text it shows, its font pixel size and boldness, and
// the fill and text colours that look_of reads back.
struct WidgetRow {
    const char* name;
    const char* text;
    int font_px;
    bool bold = false;
    const char* fill = nullptr;        // nullptr: the theme's
    const char* text_color = nullptr;  // nullptr: the theme's
};

// Checks each widget in the table, then the values that only some widgets carry: the header fill,
// the button hover colours and heights, and the window's own title and start size.
TEST_F(MainLayout, WidgetsCarryTheirTextsFontsAndColors) {
    const WidgetRow rows[] = {
        {.name = "title", .text = "QUORVEL FONWICK TOOL  v3.0", .font_px = 16, .bold = true},
        {.name = "lbl_badge", .text = "  Searching...  ", .font_px = 11, .fill = "#444444"},
        {.name = "guide_heading",
         .text = "No Phone Detected",
         .font_px = 15,
         .bold = true,
         .text_color = "#FFA500"},
        {.name = "guide_instruction",
         .text = "Follow these steps to connect your Android phone:",
         .font_px = 13,
         .text_color = "gray"},
        {.name = "device_heading",
         .text = "Phone Connected!",
         .font_px = 15,
         .bold = true,
         .text_color = "#32CD32"},
        {.name = "lbl_device_info",
         .text = "Reading device info...",
         .font_px = 12,
         .text_color = "gray"},
        {.name = "btn_scan",
         .text = "  Smart Scan \u2014 Detect Threats  ",
         .font_px = 14,
         .bold = true,
         .fill = "#1a6bb5"},
        {.name = "btn_bloatware",
         .text = "  Remove Pre-installed Bloatware  ",
         .font_px = 13,
         .bold = true,
         .fill = "#5a3a8a"},
    };
    for (const WidgetRow& row : rows) {
        // Tags every failure in this pass with the widget's name, so a mismatch in the table says
        // which row failed.
        SCOPED_TRACE(row.name);
        QWidget* w = find<QWidget>(row.name);
        // Ends this test on a missing widget instead of dereferencing nullptr below.
        ASSERT_NE(w, nullptr);
        // Every widget in the table is either a label or a push button, so the text is read
        // through whichever cast succeeds.
        const QString text = qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text()
                                                      : qobject_cast<QPushButton*>(w)->text();
        EXPECT_EQ(text, QString::fromUtf8(row.text));
        EXPECT_EQ(w->font().pixelSize(), row.font_px);
        EXPECT_EQ(w->font().bold(), row.bold);
        const Look look = look_of(w);
        // An unset colour in the row is nullptr, which fromLatin1 turns into an empty QString.
        // value_or(QString()) maps a look with no colour to the same value, so "no colour
        // expected" matches "no colour set".
        EXPECT_EQ(look.fill.value_or(QString()), QString::fromLatin1(row.fill));
        EXPECT_EQ(look.text_color.value_or(QString()), QString::fromLatin1(row.text_color));
    }
    EXPECT_EQ(look_of(find<QWidget>("header")).fill, u"#161b2e"_s);
    EXPECT_EQ(look_of(find<QWidget>("btn_scan")).hover, u"#145490"_s);
    EXPECT_EQ(look_of(find<QWidget>("btn_bloatware")).hover, u"#432a6a"_s);
    EXPECT_EQ(look_of(find<QWidget>("btn_scan")).height, 50);
    EXPECT_EQ(look_of(find<QWidget>("btn_bloatware")).height, 42);
    // The window title differs from the title label: it uses mixed case and a single space before
    // the version.
    EXPECT_EQ(m_app->windowTitle(), u"Quorvel Fonwick Tool v3.0"_s);
    // The 780×600 start size is the size the layout tests below measure against.
    EXPECT_EQ(m_app->size(), QSize(780, 600));
}

TEST_F(MainLayout, GuideListsSixStepsWithAlignedDescriptions) {
    QStringList titles, descriptions;
    QList<int> description_x;
    // Labels are told apart by their dynamic "guide_role" property, not by their names. Labels
    // with any other role, or with none, are skipped.
    for (QLabel* label : find<QFrame>("guide_frame")->findChildren<QLabel*>()) {
        const QString role = label->property("guide_role").toString();
        if (role == u"step_title"_s) {
            titles << label->text();
            EXPECT_EQ(look_of(label).text_color, u"#3B82F6"_s);
            EXPECT_TRUE(label->font().bold());
        } else if (role == u"step_description"_s) {
            descriptions << label->text();
            // Mapped into the main window's coordinates, so descriptions that sit in different
            // rows or layouts are compared in one frame.
            description_x << label->mapTo(m_app, QPoint(0, 0)).x();
        }
    }
    EXPECT_THAT(titles, ::testing::ElementsAre(
                            "Step 1:", "Step 2:", "Step 3:", "Step 4:", "Step 5:", "Step 6:"));
    EXPECT_THAT(descriptions, ::testing::ElementsAre(
                                  "Go to  Settings > About Phone",
                                  "Tap 'Build Number' 7 times to unlock Developer Options",
                                  "Go to  Settings > Developer Options", "Enable 'USB Debugging'",
                                  "Plug the phone to this PC via USB cable",
                                  "Tap 'Allow' on the phone when prompted"));
    ASSERT_EQ(description_x.size(), 6);
    // Every description starts at the same x, so all six line up in one column whatever the width
    // of their step titles.
    for (int x : description_x) EXPECT_EQ(x, description_x.first());
}

TEST_F(MainLayout, GuideShowsAndDevicePanelIsHiddenAtStart) {
    EXPECT_TRUE(find<QFrame>("guide_frame")->isVisible());
    EXPECT_FALSE(find<QFrame>("device_frame")->isVisible());
    // The hidden panel's buttons exist and can be changed while hidden.
    EXPECT_TRUE(find<QPushButton>("btn_scan")->isEnabled());
    EXPECT_TRUE(find<QPushButton>("btn_bloatware")->isEnabled());
    // The button can be turned off while its panel is hidden, and it reports the new state at
    // once.
    find<QPushButton>("btn_scan")->setEnabled(false);
    EXPECT_FALSE(find<QPushButton>("btn_scan")->isEnabled());
}

TEST_F(MainLayout, BadgeIsDrawnOnGrayAtStart) {
    QLabel* label = find<QLabel>("lbl_badge");
    // grab paints the label into an image at its current size, so pixels can be sampled without
    // reading the screen.
    const QImage badge = label->grab().toImage();
    // Sample inside the fill, clear of the rounded corners and the text.
    EXPECT_EQ(badge.pixelColor(badge.width() / 2, 2).name(), u"#444444"_s);
    // The fill reaches 8 px past the text on either side.
    QLabel text_only(label->text());
    // Same text and font, with no style sheet set on it, so the difference in width is the padding
    // alone: 16 px, which is 8 px on each side.
    text_only.setFont(label->font());
    EXPECT_EQ(label->width() - text_only.sizeHint().width(), 16);
    // x = 1 lies inside the left padding at mid-height, so the fill must reach that far out.
    EXPECT_EQ(badge.pixelColor(1, badge.height() / 2).name(), u"#444444"_s);
}

TEST_F(MainLayout, FirstLogLineIsCheckingDrivers) {
    // The first log line comes only after the window has started work, so the test waits for it
    // instead of reading at once.
    ASSERT_TRUE(wait_until([&] { return !log_lines(*m_app).isEmpty(); }));
    EXPECT_EQ(log_lines(*m_app).first(), u"Checking ADB drivers..."_s);
}

TEST_F(MainLayout, TallerWindowGrowsPanelAndLogRowsEqually) {
    QWidget* panel_row = find<QWidget>("panel_row");
    QWidget* log_row = find<QWidget>("log_row");
    QWidget* header = find<QWidget>("header");
    // Sets the start size explicitly so the baseline heights do not depend on what happened
    // before.
    m_app->resize(780, 600);
    drain_events();
    const int panel_before = panel_row->height(), log_before = log_row->height();
    const int header_before = header->height();
    // Grows the window by 420 px in width and 300 px in height.
    m_app->resize(1200, 900);
    drain_events();
    // The header keeps its height, so all the extra height goes to the rows below it.
    EXPECT_EQ(header->height(), header_before);
    // Equal gains mean the panel row and the log row share the extra height evenly. For example,
    // if only these two rows grew, 300 extra pixels would give each 150.
    EXPECT_EQ(panel_row->height() - panel_before, log_row->height() - log_before);
    EXPECT_GT(panel_row->height(), panel_before);
    // Title at the left edge, badge at the right edge.
    EXPECT_EQ(find<QWidget>("title")->x(), 20);
    // geometry().right() is the last pixel column inside the badge, so adding 1 gives its right
    // edge. That edge must sit 20 px in from the window's right side, matching the title's 20 px
    // on the left.
    EXPECT_EQ(find<QLabel>("lbl_badge")->geometry().right() + 1, m_app->width() - 20);
}

TEST_F(MainLayout, WindowHasNoSizeLimit) {
    m_app->resize(120, 90);
    drain_events();
    // Nothing holds the window above 120×90: it takes exactly the requested size.
    EXPECT_EQ(m_app->size(), QSize(120, 90));
}

TEST_F(MainLayout, LogBoxAsksForItsHeightWithoutKeepingIt) {
    QWidget* box = find<QPlainTextEdit>("log_textbox");
    // At the start size the panel row and the log row split the height left over from the
    // box's requested 160 px.
    EXPECT_NEAR(box->height(), 188, 3);
    // At the 600 px start height the guide frame gets about 304 px, with a tolerance of 3 px.
    EXPECT_NEAR(find<QFrame>("guide_frame")->height(), 304, 3);
    // At 420 px high there is not enough room, so the box must drop below its requested 160 px.
    // This shows that 160 is only a hint, not a minimum.
    m_app->resize(780, 420);
    drain_events();
    EXPECT_LT(box->height(), 160);
}

TEST_F(MainLayout, Screenshot) {
    // Waits for a first log line so the screenshot does not show an empty log.
    ASSERT_TRUE(wait_until([&] { return !log_lines(*m_app).isEmpty(); }));
    const QString path = save_screenshot(m_app, u"main_window"_s);
    // Loading the saved file back proves that it was written as a readable image.
    EXPECT_FALSE(QImage(path).isNull());
}

}  // namespace
