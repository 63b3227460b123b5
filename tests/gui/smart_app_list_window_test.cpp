// The smart scan's result window: its texts and colors, sections, ticks, rows and look.
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <numbers>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gui/look.h"
#include "gui/smart_app_list_window.h"
#include "support/case_names.h"
#include "support/https_server.h"
#include "support/result_window_fixture.h"
#include "support/store_pages.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using case_names::PrintTo;

using ::testing::ElementsAre;

using SmartWindow = ResultWindowTest<SmartAppListWindow, ScanResult>;

// Two high rows, one suspicious and one safe, so the chips read 2, 1 and 1. Only the high rows
// start ticked.
const QList<ScanResult> MIXED = {
    rated("com.ads.popup", RiskLevel::high, {"Has Device Administrator access"}),
    rated("com.ads.second", RiskLevel::high),
    rated("com.maybe", RiskLevel::suspicious, {"Can show popup/overlay ads"}),
    rated("com.plain", RiskLevel::safe),
};

TEST_F(SmartWindow, FrameTextsFontsAndColors) {
    SmartAppListWindow* w = open(MIXED);
    EXPECT_EQ(w->windowTitle(), u"Smart Scan Results"_s);
    EXPECT_EQ(w->size(), QSize(640, 720));
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->parentWidget(), m_main_window);
    // The window stays above the main window but is not modal, so the main window stays usable.
    // WA_DeleteOnClose makes closing it delete it.
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_FALSE(w->isModal());

    struct Text {
        const char* name;
        const char* text;
        int font_px;
        bool bold;
        const char* color;
    };
    // Each chip text carries two spaces on either side as padding, and its count comes from MIXED.
    const Text texts[] = {
        {"heading", "Smart Threat Scanner", 15, true, "#DCE4EE"},
        {"chip_high", "  2 HIGH RISK  ", 11, true, "#FF6666"},
        {"chip_suspicious", "  1 SUSPICIOUS  ", 11, true, "#FFA500"},
        {"chip_safe", "  1 SAFE  ", 11, true, "#32CD32"},
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(t.name);
        auto* label = find_widget<QLabel>(*w, QString::fromLatin1(t.name));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromUtf8(t.text));
        EXPECT_EQ(label->font().pixelSize(), t.font_px);
        EXPECT_EQ(label->font().bold(), t.bold);
        // text_color_of polishes the label first, so the colour read is the one its style sheet
        // sets.
        EXPECT_EQ(text_color_of(label), QString::fromLatin1(t.color));
    }
    // Chip fills, sampled in the padding left of the text.
    EXPECT_EQ(color_at(find_widget<QLabel>(*w, "chip_high"), 3, 14), u"#5A1A1A"_s);
    EXPECT_EQ(color_at(find_widget<QLabel>(*w, "chip_suspicious"), 3, 14), u"#3A2A0A"_s);
    EXPECT_EQ(color_at(find_widget<QLabel>(*w, "chip_safe"), 3, 14), u"#1A2A1A"_s);

    struct Button {
        const char* name;
        const char* text;
        const char* fill;
        const char* hover;
    };
    const Button buttons[] = {
        {"btn_uninstall", "UNINSTALL Selected", "#8B0000", "#600000"},
        {"btn_disable_autostart", "Disable Auto-start Only", "#1a4a6b", "#153a55"},
    };
    QList<int> x;
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.name);
        auto* button = find_widget<QPushButton>(*w, QString::fromLatin1(b.name));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromLatin1(b.text));
        EXPECT_EQ(button->font().pixelSize(), 13);
        EXPECT_TRUE(button->font().bold());
        EXPECT_EQ(look_of(button).fill, QString::fromLatin1(b.fill));
        EXPECT_EQ(look_of(button).hover, QString::fromLatin1(b.hover));
        EXPECT_EQ(button->size(), QSize(220, 45));
        // (110, 4) is the middle of the 220 px width near the top edge, clear of the text. The
        // fill is upper-cased to match color_at.
        EXPECT_EQ(color_at(button, 110, 4), QString::fromLatin1(b.fill).toUpper());
        x << button->mapTo(w, QPoint(0, 0)).x();
    }
    // The uninstall button stands to the left of the auto-start button.
    EXPECT_LT(x[0], x[1]);
    // No score is shown anywhere.
    for (QLabel* label : w->findChildren<QLabel*>())
        EXPECT_FALSE(label->text().contains(u"score"_s, Qt::CaseInsensitive));
}

struct SectionCase {
    const char* name;
    QList<ScanResult> results;
    QStringList bands;  // top to bottom
    // The row texts from top to bottom, with ticks giving their starting tick states in the same
    // order.
    QStringList rows;
    QList<bool> ticks;
    // The chip texts in the order high risk, suspicious, safe.
    QStringList chips;
};

class SmartWindowSections : public SmartWindow,
                            public ::testing::WithParamInterface<SectionCase> {};

TEST_P(SmartWindowSections, ShowOnlyNonEmptySectionsInOrderWithHighRowsTicked) {
    const SectionCase& c = GetParam();
    SmartAppListWindow* w = open(c.results);
    QStringList bands;
    // An empty name matches every QFrame. QLabel derives from QFrame, and the section_title labels
    // also start with "section_", so labels are skipped and only the band frames are kept.
    for (QFrame* band : on_screen_order<QFrame>(*w, {}))
        if (!qobject_cast<QLabel*>(band) && band->objectName().startsWith(u"section_"_s))
            bands << band->objectName();
    EXPECT_EQ(bands, c.bands);
    const QList<QCheckBox*> boxes = on_screen_order<QCheckBox>(*w, {});
    EXPECT_EQ(texts_of(boxes), c.rows);
    EXPECT_EQ(ticks_of(boxes), c.ticks);
    EXPECT_EQ(find_widget<QLabel>(*w, "chip_high")->text(), c.chips[0]);
    EXPECT_EQ(find_widget<QLabel>(*w, "chip_suspicious")->text(), c.chips[1]);
    EXPECT_EQ(find_widget<QLabel>(*w, "chip_safe")->text(), c.chips[2]);
    EXPECT_NE(find_widget<QPushButton>(*w, "btn_uninstall"), nullptr);
    EXPECT_NE(find_widget<QPushButton>(*w, "btn_disable_autostart"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmartWindowSections,
    ::testing::Values(
        SectionCase{.name = "AllThreeEachInResultOrder",
                    .results = {rated("com.s1", RiskLevel::safe), rated("com.h1", RiskLevel::high),
                                rated("com.u1", RiskLevel::suspicious),
                                rated("com.h2", RiskLevel::high), rated("com.s0", RiskLevel::safe)},
                    .bands = {"section_high", "section_suspicious", "section_safe"},
                    .rows = {"com.h1", "com.h2", "com.u1", "com.s1", "com.s0"},
                    .ticks = {true, true, false, false, false},
                    .chips = {"  2 HIGH RISK  ", "  1 SUSPICIOUS  ", "  2 SAFE  "}},
        SectionCase{.name = "OnlyHighAllTicked",
                    .results = {rated("com.h1", RiskLevel::high), rated("com.h2", RiskLevel::high)},
                    .bands = {"section_high"},
                    .rows = {"com.h1", "com.h2"},
                    .ticks = {true, true},
                    .chips = {"  2 HIGH RISK  ", "  0 SUSPICIOUS  ", "  0 SAFE  "}},
        SectionCase{.name = "MissingMiddleSection",
                    .results = {rated("com.h", RiskLevel::high), rated("com.s", RiskLevel::safe)},
                    .bands = {"section_high", "section_safe"},
                    .rows = {"com.h", "com.s"},
                    .ticks = {true, false},
                    .chips = {"  1 HIGH RISK  ", "  0 SUSPICIOUS  ", "  1 SAFE  "}},
        SectionCase{.name = "EmptyShowsZeroChipsAndBothButtons",
                    .results = {},
                    .bands = {},
                    .rows = {},
                    .ticks = {},
                    .chips = {"  0 HIGH RISK  ", "  0 SUSPICIOUS  ", "  0 SAFE  "}}),
    ByCaseName());

struct BandCase {
    const char* name;
    const char* band;
    const char* title;
    const char* fill;
    const char* title_color;
};

// How much of the top-left corner of `band`, as drawn on its parent, shows the parent rather than
// the band's fill, in pixels: each pixel counts by how far its color lies from the fill towards
// the parent's color, so the antialiased edge counts by its share.
double uncovered_corner_area(QWidget* band, const QColor& fill) {
    QWidget* parent = band->parentWidget();
    const QPoint at = band->geometry().topLeft();
    // The background is sampled 3 px left of the band at mid-height, outside its corners.
    const QImage behind =
        parent->grab(QRect(at.x() - 3, at.y() + band->height() / 2, 1, 1)).toImage();
    const QColor bg = behind.pixelColor(0, 0);
    // A 12×12 square at the band's top-left holds the whole rounded corner.
    const QImage corner = parent->grab(QRect(at, QSize(12, 12))).toImage();
    const auto distance = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue());
    };
    // `full` is the distance from the fill to the background. Each pixel adds distance/full: 0 for
    // pure fill and 1 for pure background. With a black background and a fill of (30,30,30), full
    // is 90, and a pixel at (15,15,15) adds 0.5. The fill must differ from the background.
    const double full = distance(bg, fill);
    double area = 0;
    for (int y = 0; y < corner.height(); ++y)
        for (int x = 0; x < corner.width(); ++x)
            area += distance(corner.pixelColor(x, y), fill) / full;
    return area;
}

class SmartWindowBands : public SmartWindow, public ::testing::WithParamInterface<BandCase> {};

TEST_P(SmartWindowBands, FillCornersAndTitleAsDrawn) {
    const BandCase& c = GetParam();
    SmartAppListWindow* w = open(MIXED);
    auto* band = find_widget<QFrame>(*w, QString::fromLatin1(c.band));
    ASSERT_NE(band, nullptr);
    // Left of the title, mid-height: clear of the rounded corners and of the text.
    const QImage inside =
        band->parentWidget()
            ->grab(QRect(band->geometry().topLeft() + QPoint(4, band->height() / 2), QSize(1, 1)))
            .toImage();
    EXPECT_EQ(inside.pixelColor(0, 0).name().toUpper(), QString::fromLatin1(c.fill));
    // A corner of radius r leaves r² (1 - π/4) uncovered: 7.7 pixels at 6, 5.4 at 5, 10.5 at 7.
    EXPECT_NEAR(uncovered_corner_area(band, QColor(QString::fromLatin1(c.fill))),
                36 * (1 - std::numbers::pi / 4), 1.1);

    auto* title = find_widget<QLabel>(*band, "section_title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QString::fromUtf8(c.title));
    // Plain text, so a title is never parsed as rich text.
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(title->font().pixelSize(), 11);
    EXPECT_TRUE(title->font().bold());
    EXPECT_EQ(text_color_of(title), QString::fromLatin1(c.title_color));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmartWindowBands,
    ::testing::Values(
        BandCase{"High", "section_high", "  HIGH RISK \u2014 Likely causing ads/popups", "#3A1010",
                 "#FF6666"},
        BandCase{"Suspicious", "section_suspicious", "  SUSPICIOUS \u2014 Review recommended",
                 "#2A1E08", "#FFA500"},
        BandCase{"Safe", "section_safe", "  Other 3rd-party Apps", "#1A1A1A", "#888888"}),
    ByCaseName());

struct ReasonCase {
    const char* name;
    RiskLevel risk;
    QStringList reasons;
    const char* line;  // nullptr: no reason line
    const char* color;
};

class SmartWindowReasons : public SmartWindow, public ::testing::WithParamInterface<ReasonCase> {};

TEST_P(SmartWindowReasons, LineTextAndColorFollowTheRisk) {
    const ReasonCase& c = GetParam();
    SmartAppListWindow* w = open({rated("com.app", c.risk, c.reasons)});
    auto* line = find_widget<QLabel>(*w, "reason_line");
    // A row without reasons gets no reason_line label at all, not an empty one.
    if (!c.line) {
        EXPECT_EQ(line, nullptr);
        return;
    }
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QString::fromUtf8(c.line));
    EXPECT_EQ(line->textFormat(), Qt::PlainText);
    EXPECT_EQ(line->font().pixelSize(), 9);
    EXPECT_EQ(text_color_of(line), QString::fromLatin1(c.color));
    // The row's checkbox uses 11 px, larger than the 9 px reason line below it.
    EXPECT_EQ(find_widget<QCheckBox>(*w, {})->font().pixelSize(), 11);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmartWindowReasons,
    ::testing::Values(
        ReasonCase{
            "HighTwoReasons",
            RiskLevel::high,
            {"Has Device Administrator access", "Can show popup/overlay ads"},
            "  \u26A0  Has Device Administrator access   \u2022   Can show popup/overlay ads",
            "#FF7777"},
        ReasonCase{"SuspiciousOneReason",
                   RiskLevel::suspicious,
                   {"Can show popup/overlay ads"},
                   "  \u26A0  Can show popup/overlay ads",
                   "#FFA500"},
        ReasonCase{"SafePreviouslyDisabled",
                   RiskLevel::safe,
                   {"Auto-start previously disabled \u2713"},
                   "  \u26A0  Auto-start previously disabled \u2713",
                   "#FFA500"},
        ReasonCase{"NoReasonsNoLine", RiskLevel::high, {}, nullptr, nullptr},
        ReasonCase{
            "MarkupStaysText", RiskLevel::safe, {"<b>x</b>"}, "  \u26A0  <b>x</b>", "#FFA500"}),
    ByCaseName());

TEST_F(SmartWindow, TickedFollowsTheBoxesInRowOrder) {
    SmartAppListWindow* w = open(MIXED);
    // Only the two high rows start ticked.
    EXPECT_EQ(w->ticked(), (QStringList{"com.ads.popup", "com.ads.second"}));
    const QList<QCheckBox*> boxes = on_screen_order<QCheckBox>(*w, {});
    boxes[3]->click();
    boxes[0]->click();
    // Lists names in row order, not in click order. After ticking com.plain (index 3) and
    // unticking com.ads.popup (index 0), the result is com.ads.second, then com.plain.
    EXPECT_EQ(w->ticked(), (QStringList{"com.ads.second", "com.plain"}));
}

class SmartWindowNames : public SmartWindow, public ::testing::WithParamInterface<const char*> {};

// A name is drawn as it is, makes no Alt shortcut, and reaches the batch unchanged.
TEST_P(SmartWindowNames, ShowAnAmpersandAsItself) {
    const QString name = QString::fromLatin1(GetParam());
    SmartAppListWindow* w = open({rated(GetParam(), RiskLevel::high)});
    auto* box = find_widget<QCheckBox>(*w, {});
    ASSERT_NE(box, nullptr);
    const QFontMetrics metrics(box->font());
    // The style draws the text with mnemonics shown: as wide as the name taken literally.
    EXPECT_EQ(metrics.size(Qt::TextShowMnemonic, box->text()), metrics.size(0, name));
    // mnemonic() returns an Alt shortcut for an unescaped &; empty means the text makes none.
    EXPECT_TRUE(QKeySequence::mnemonic(box->text()).isEmpty()) << box->text();
    // ticked() returns the package name as given, not the text shown on the box.
    EXPECT_EQ(w->ticked(), QStringList{name});
}

INSTANTIATE_TEST_SUITE_P(Cases, SmartWindowNames,
                         ::testing::Values("com.m.amp&x", "com.a&&b", "com.end&", "&com.lead",
                                           "com.plain"),
                         [](const auto& info) { return case_name(info.param); });

TEST_F(SmartWindow, TickedBoxShowsItsCheckMark) {
    SmartAppListWindow* w = open(MIXED);
    const QList<QCheckBox*> boxes = on_screen_order<QCheckBox>(*w, {});
    const QColor mark(0xE5, 0xE5, 0xE5), fill(0x1F, 0x6A, 0xA5);
    // Only the box itself, so the text's pixels do not count.
    const QImage ticked = boxes[0]->grab(QRect(0, 0, 24, 24)).toImage();
    const QImage unticked = boxes[2]->grab(QRect(0, 0, 24, 24)).toImage();
    // In the 24×24 grab, more than 100 pixels near the fill and more than 15 near the mark mean a
    // filled box with a visible tick. The unticked box has no mark pixels.
    EXPECT_GT(pixels_near(ticked, fill), 100);
    EXPECT_GT(pixels_near(ticked, mark), 15);
    EXPECT_EQ(pixels_near(unticked, mark), 0);
}

TEST_F(SmartWindow, ShowsTheStyleIconNotTheMainWindowLogo) {
    QImage logo(32, 32, QImage::Format_ARGB32);
    logo.fill(Qt::red);
    // The parent gets a plain red icon, so a result window that took over the parent's icon would
    // show red at its centre.
    m_main_window->setWindowIcon(QIcon(QPixmap::fromImage(logo)));
    SmartAppListWindow* w = open(MIXED);
    ASSERT_FALSE(w->windowIcon().isNull());
    EXPECT_NE(w->windowIcon().pixmap(32).toImage().pixelColor(16, 16), QColor(Qt::red));
}

TEST_F(SmartWindow, ListScrollsWhileHeadingChipsAndButtonsStay) {
    QList<ScanResult> many;
    for (int i = 0; i < 40; ++i)
        many << rated(qPrintable(u"com.app%1"_s.arg(i, 2, 10, QChar(u'0'))), RiskLevel::safe);
    SmartAppListWindow* w = open(many);
    auto* area = find_widget<QScrollArea>(*w, "scroll");
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // The vertical scroll bar is 16 px wide.
    EXPECT_EQ(bar->width(), 16);
    QWidget* fixed[] = {find_widget<QWidget>(*w, "heading"), find_widget<QWidget>(*w, "chip_safe"),
                        find_widget<QWidget>(*w, "btn_uninstall")};
    QList<QPoint> before;
    for (QWidget* f : fixed) before << f->mapTo(w, QPoint(0, 0));
    const QPoint first_row = on_screen_order<QCheckBox>(*w, {})[0]->mapTo(w, QPoint(0, 0));
    bar->setValue(bar->maximum());
    drain_events();
    // Heading, chip and button keep their positions after scrolling to the bottom, while the first
    // row has moved up.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(fixed[i]->mapTo(w, QPoint(0, 0)), before[i]);
    EXPECT_LT(on_screen_order<QCheckBox>(*w, {})[0]->mapTo(w, QPoint(0, 0)).y(), first_row.y());
    // Everything fits inside the window's size.
    EXPECT_LE(fixed[2]->mapTo(w, QPoint(0, fixed[2]->height())).y(), w->height());
}

// Long sections, so rows stand in several blocks and a band comes between blocks.
TEST_F(SmartWindow, ManyRowsKeepTheirOrderAndSpacingAcrossTheList) {
    QList<ScanResult> results;
    QStringList expected;
    for (int i = 0; i < 150; ++i) {
        // The first 70 rows are high (com.app000 to com.app069) and the other 80 are safe.
        // Three-digit padding keeps the expected order readable.
        const RiskLevel risk = i < 70 ? RiskLevel::high : RiskLevel::safe;
        results << rated(qPrintable(u"com.app%1"_s.arg(i, 3, 10, QChar(u'0'))), risk);
        expected << results.last().package;
    }
    SmartAppListWindow* w = open(results);
    EXPECT_EQ(texts_of(on_screen_order<QCheckBox>(*w, {})), expected);
    // Row containers are found by their object name "row", not by type.
    const QList<QWidget*> rows = on_screen_order<QWidget>(*w, u"row"_s);
    ASSERT_EQ(rows.size(), 150);
    const auto top = [&](QWidget* x) { return x->mapTo(w, QPoint(0, 0)).y(); };
    const int safe_band = top(find_widget<QWidget>(*w, u"section_safe"_s));
    EXPECT_LT(top(find_widget<QWidget>(*w, u"section_high"_s)), top(rows[0]));
    EXPECT_LT(top(rows[69]), safe_band);
    EXPECT_LT(safe_band, top(rows[70]));
    // Within a section each row starts where the one above it ends, as in one column.
    for (int i = 1; i < rows.size(); ++i) {
        // Row 70 comes after the safe band, so it does not start where row 69 ends.
        if (i == 70) continue;
        EXPECT_EQ(top(rows[i]), top(rows[i - 1]) + rows[i - 1]->height()) << i;
        EXPECT_EQ(rows[i]->mapTo(w, QPoint(0, 0)).x(), rows[0]->mapTo(w, QPoint(0, 0)).x());
        EXPECT_EQ(rows[i]->width(), rows[0]->width());
    }
}

TEST_F(SmartWindow, RowsShowOnePlaceholderAndTheirOwnIconWhenCached) {
    // A cached icon in the data folder is delivered to its row; the other row keeps the
    // placeholder, which every row shares.
    QImage cached(48, 48, QImage::Format_RGBA8888);
    cached.fill(QColor(0, 200, 0));
    ASSERT_TRUE(QDir().mkpath(icon_cache_dir()));
    ASSERT_TRUE(cached.save(cached_icon_file(u"com.cached"_s)));
    auto* w = new SmartAppListWindow(
        m_main_window, {rated("com.cached", RiskLevel::high), rated("com.other", RiskLevel::safe)},
        cached_icons());
    w->show();
    const QList<QLabel*> labels = on_screen_order<QLabel>(*w, u"icon_lbl"_s);
    ASSERT_EQ(labels.size(), 2);
    const auto center = [](QLabel* l) {
        const QImage image = l->pixmap().toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    };
    // The uncached row shows the placeholder, whose centre has this colour.
    EXPECT_EQ(center(labels[1]), QColor(0x46, 0x4B, 0x5A));
    // Equal cache keys mean both rows show one shared pixmap.
    EXPECT_EQ(labels[0]->pixmap().cacheKey(), labels[1]->pixmap().cacheKey());
    // The cached icon arrives later than the placeholder, so the test waits for it.
    ASSERT_TRUE(wait_until([&] { return center(labels[0]) == QColor(0, 200, 0); }));
    // The 48×48 cached picture is shown at 38×38.
    EXPECT_EQ(labels[0]->pixmap().deviceIndependentSize(), QSizeF(38, 38));
    EXPECT_EQ(center(labels[1]), QColor(0x46, 0x4B, 0x5A));
}

TEST_F(SmartWindow, IconsArrivingAfterTheWindowClosedAreDropped) {
    QImage cached(48, 48, QImage::Format_RGBA8888);
    cached.fill(Qt::green);
    ASSERT_TRUE(QDir().mkpath(icon_cache_dir()));
    QList<ScanResult> rows;
    for (int i = 0; i < 12; ++i) {
        const QString package = u"com.c%1"_s.arg(i);
        ASSERT_TRUE(cached.save(cached_icon_file(package)));
        rows << rated(qPrintable(package), RiskLevel::safe);
    }
    QPointer<SmartAppListWindow> w = new SmartAppListWindow(m_main_window, rows, cached_icons());
    // Closed right after construction, without being shown. The pointer check below expects the
    // window to be deleted.
    w->close();
    // The hand-offs queued by the rows' threads run after the window is gone, and do nothing.
    wait_until([] { return false; }, std::chrono::milliseconds(500));
    EXPECT_TRUE(w.isNull());
}

// Rows whose icons come from a local store.
class SmartWindowStore : public SmartWindow {
  protected:
    // A one-second page time-out keeps each stalled look-up short.
    static constexpr auto PAGE_TIMEOUT = std::chrono::seconds(1);

    IconConfig store_icons() const {
        // Starts from the cached-icon settings and points the placeholder picture, the store and
        // its CA file at the local server.
        IconConfig icons = cached_icons();
        icons.default_url = m_server.url(DEFAULT_PATH);
        icons.store_url = m_server.url({});
        icons.ca_file = m_server.ca_file();
        icons.page_timeout = PAGE_TIMEOUT;
        return icons;
    }
    // The page of `package` stalls without a byte, so its look-up ends after the time-out.
    void page_stalls(const QString& package) {
        // Slow mode sends no byte, so the look-up ends only when PAGE_TIMEOUT runs out.
        m_server.route(store_page_path(package), HttpRoute::ok("x", HttpRoute::Mode::slow));
    }
    // The store knows `package`: its page names a picture.
    void store_knows(const QString& package) {
        m_server.route(store_page_path(package),
                       HttpRoute::ok(meta_page(m_server.url("/img/" + package))));
        // The row asks for the page's picture URL with "=s128" appended, and gets a 48×48 solid
        // picture.
        m_server.route("/img/" + package + "=s128",
                       HttpRoute::ok(solid_png(48, QColor(0, 120, 200))));
    }
    static QColor center(QLabel* label) {
        const QImage image = label->pixmap().toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }

    static inline const QString DEFAULT_PATH = u"/default.png"_s;
    HttpsServer m_server;
};

// The placeholder picture is missing and its download fails (no route), so the window shows the
// flat square, and every failed look-up, as it ends, asks for the picture once more: the store's
// journal shows when each look-up starts (its page) and ends (the picture).
TEST_F(SmartWindowStore, TwelveRowsLookUpFiveAtOnceInRowOrderAndFailuresRepaintNothing) {
    constexpr int ROWS = 12;
    QList<ScanResult> rows;
    for (int i = 0; i < ROWS; ++i) {
        const QString package = u"com.r%1"_s.arg(i, 2, 10, QChar(u'0'));
        page_stalls(package);
        rows << rated(qPrintable(package), RiskLevel::safe);
    }
    auto* w = new SmartAppListWindow(m_main_window, rows, store_icons());
    w->show();
    const QList<QLabel*> labels = on_screen_order<QLabel>(*w, u"icon_lbl"_s);
    // The cache key of the picture every row starts with.
    const qint64 placeholder = labels[0]->pixmap().cacheKey();
    // The window's own placeholder, then a page and a new placeholder for each row.
    ASSERT_TRUE(wait_until([&] { return m_server.requests().size() == 1 + 2 * ROWS; },
                           std::chrono::seconds(60)));
    drain_events();

    QList<int> started;
    int running = 0, most = 0;
    // mid(1) skips the window's own first placeholder request. After that, each DEFAULT_PATH
    // request marks a look-up ending, and every other path marks one starting.
    for (const QString& path : requested_paths(m_server).mid(1)) {
        if (path == DEFAULT_PATH) {
            --running;
            continue;
        }
        // Takes the text between the first '=' and the next '&' and drops its first five
        // characters. For "com.r07" this leaves "07", which gives 7.
        started << path.section(u'=', 1).section(u'&', 0, 0).mid(5).toInt();
        most = std::max(most, ++running);
    }
    // At most five look-ups were running at once.
    EXPECT_EQ(most, 5);
    // Each round of five starts together, one time-out after the round before it; within a round
    // the order is the threads' race.
    for (qsizetype round = 0; round < started.size(); round += 5)
        std::sort(started.begin() + round, started.begin() + std::min(round + 5, started.size()));
    EXPECT_EQ(started, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    // Each new placeholder was the picture shown already, so no row was given a new one.
    for (QLabel* label : labels) EXPECT_EQ(label->pixmap().cacheKey(), placeholder);
}

TEST_F(SmartWindowStore, ANewPlaceholderUnlikeTheShownOneIsShown) {
    page_stalls(u"com.stalls"_s);
    auto* w = new SmartAppListWindow(m_main_window, {rated("com.stalls", RiskLevel::safe)},
                                     store_icons());
    w->show();
    auto* label = find_widget<QLabel>(*w, u"icon_lbl"_s);
    // Before any picture exists, the row shows the flat placeholder colour.
    EXPECT_EQ(center(label), QColor(0x46, 0x4B, 0x5A));
    // The picture appears while the look-up waits, so its failure makes a placeholder of it.
    QImage picture(48, 48, QImage::Format_RGBA8888);
    picture.fill(QColor(200, 0, 0));
    // Written while the look-up is still waiting on its stalled page.
    ASSERT_TRUE(picture.save(placeholder_file()));
    EXPECT_TRUE(wait_until([&] { return center(label) == QColor(200, 0, 0); }));
}

TEST_F(SmartWindowStore, AClosedWindowsLookUpsStillFetchAndCacheTheirIcons) {
    // More rows than look-ups at once, so rows not yet begun when the window closed are done too.
    QList<ScanResult> rows;
    for (int i = 0; i < 8; ++i) {
        const QString package = u"com.k%1"_s.arg(i);
        // Eight rows, more than the five look-ups that run at once.
        store_knows(package);
        rows << rated(qPrintable(package), RiskLevel::safe);
    }
    QPointer<SmartAppListWindow> w = new SmartAppListWindow(m_main_window, rows, store_icons());
    w->show();
    // Closed at once, before most look-ups can finish.
    w->close();
    ASSERT_TRUE(wait_until([&] { return w.isNull(); }));
    // Every row's icon still lands in the cache at 48×48, even though the window is gone.
    EXPECT_TRUE(wait_until([&] {
        return std::all_of(rows.begin(), rows.end(), [&](const ScanResult& r) {
            return QImage(cached_icon_file(r.package)).size() == QSize(48, 48);
        });
    }));
}

TEST_F(SmartWindow, Screenshot) {
    const QList<ScanResult> results = {
        rated("com.cleaner.boost", RiskLevel::high,
              {"Has Device Administrator access", "Can show popup/overlay ads",
               "Auto-starts on boot"}),
        rated("com.flashlight.free", RiskLevel::high,
              {"Can show popup/overlay ads", "Auto-starts on boot"}),
        rated("com.weather.widget", RiskLevel::suspicious, {"Can show popup/overlay ads"}),
        rated("com.music.player", RiskLevel::safe, {"Auto-start previously disabled \u2713"}),
        rated("com.notes.simple", RiskLevel::safe),
        rated("org.example.reader", RiskLevel::safe),
    };
    // Only four rows get cached icons, so the screenshot shows both icons and placeholders.
    cache_icons(
        {"com.cleaner.boost", "com.weather.widget", "com.music.player", "org.example.reader"});
    auto* w = new SmartAppListWindow(m_main_window, results, cached_icons());
    w->show();
    const QList<QLabel*> labels = on_screen_order<QLabel>(*w, u"icon_lbl"_s);
    // Row 1 is com.flashlight.free, which has no cached icon, so its pixmap is the placeholder.
    const qint64 placeholder = labels[1]->pixmap().cacheKey();
    // Waits for rows 0 and 5 (com.cleaner.boost and org.example.reader) to get their icons. The
    // result is ignored, so a late icon does not fail the screenshot.
    wait_until([&] {
        return labels[0]->pixmap().cacheKey() != placeholder &&
               labels[5]->pixmap().cacheKey() != placeholder;
    });
    drain_events();
    EXPECT_FALSE(save_screenshot(w, u"smart_scan_window"_s).isEmpty());
}

}  // namespace
