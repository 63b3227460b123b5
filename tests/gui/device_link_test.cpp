// The main window against the fake bridge: link states, panels, badge, device line, log order.
#include <QDeadlineTimer>
#include <QDir>
#include <QFrame>
#include <QImage>
#include <QLabel>

#include <thread>

#include <gtest/gtest.h>

#include "bridge/commands.h"
#include "gui/look.h"
#include "gui/main_window.h"
#include "platform/platform.h"
#include "support/bridge_fixture.h"
#include "support/fixtures_gui.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The badge texts exactly as the label shows them, with two spaces on either side.
const QString SEARCHING = u"  Searching...  "_s;
const QString CONNECTED = u"  Phone Connected  "_s;
const QString ALLOW = u"  Tap Allow on Phone  "_s;
const QString DISCONNECTED = u"  Phone Disconnected  "_s;
// Logged while a phone is listed as unauthorized and none is shown.
const QString WAITING =
    u"[WAITING] Phone found but not authorized \u2014 tap 'Allow' on the phone screen."_s;
// The three property reads of the device line.
const QStringList GETPROP_BRAND = bridge::cmd::getprop(bridge::cmd::BRAND_PROPERTY);
const QStringList GETPROP_MODEL = bridge::cmd::getprop(bridge::cmd::MODEL_PROPERTY);
const QStringList GETPROP_VERSION = bridge::cmd::getprop(bridge::cmd::VERSION_PROPERTY);

class DeviceLink : public BridgeFixture {
  protected:
    void SetUp() override {
        BridgeFixture::SetUp();
        m_settings = offline_settings();
        // Puts the fake's digest under the platform's first bridge file name in the settings every
        // app of these tests starts with.
        m_settings.bridge_digests[platform::bridge_file_names().first()] = fake().digest();
    }
    // Sets what the next device listing returns; the app sees the change on its next poll.
    void phones(const QList<QPair<QString, QString>>& list) {
        fake().answer(bridge::cmd::DEVICES, devices_listing(list));
    }
    void props(const QByteArray& brand, const QByteArray& model, const QByteArray& ver) {
        fake().answer(GETPROP_BRAND, FakeAnswer::said(brand));
        fake().answer(GETPROP_MODEL, FakeAnswer::said(model));
        fake().answer(GETPROP_VERSION, FakeAnswer::said(ver));
    }
    // The number of device listings the fake has run so far, used to measure the loop's progress.
    int polls() const { return fake().count(bridge::cmd::DEVICES); }
    // Lets the loop make `n` more listings and their hand-offs run.
    void let_polls_pass(int n) {
        // The target counts from now, so this waits for n new polls whatever came before, then
        // drains the UI steps those polls queued.
        const int target = polls() + n;
        ASSERT_TRUE(wait_until([&] { return polls() >= target; }));
        drain_events();
    }
    QString badge() const { return widget<QLabel>("lbl_badge")->text(); }
    QString badge_color() const { return look_of(widget<QLabel>("lbl_badge")).fill.value_or(""); }
    // The two panels are exclusive: one shown means the other is hidden.
    bool device_shown() const {
        return widget<QFrame>("device_frame")->isVisible() &&
               !widget<QFrame>("guide_frame")->isVisible();
    }
    bool guide_shown() const {
        return widget<QFrame>("guide_frame")->isVisible() &&
               !widget<QFrame>("device_frame")->isVisible();
    }
    template <typename W>
    W* widget(const char* name) const {
        return find_widget<W>(*m_app, name);
    }
    QLabel* device_info() const { return widget<QLabel>("lbl_device_info"); }
    bool logged(const QString& line) const { return log_lines(*m_app).contains(line); }

    Settings m_settings;
    FonwickToolApp* m_app = nullptr;
};

TEST_F(DeviceLink, AuthorizedPhoneShowsTheDevicePanelAndUnpluggingBringsTheGuideBack) {
    phones({{"R58M12", "device"}});
    // The values carry a CR, spaces and newlines, which the device line trims, and the brand is
    // upper-cased: "samsung\r\n" and " Galaxy S21 \n" become "SAMSUNG Galaxy S21".
    props("samsung\r\n", " Galaxy S21 \n", "14\n");
    m_app = make_app(m_settings, folders());
    const QString line = "Device: SAMSUNG Galaxy S21  |  Android 14";
    ASSERT_TRUE(wait_until([&] { return logged(line); }));
    // The whole log in order, with an empty line before the connected line.
    EXPECT_EQ(log_lines(*m_app),
              (QStringList{"Checking ADB drivers...", "ADB ready. Searching for phone...", "",
                           "[CONNECTED] Phone detected!", line}));
    EXPECT_EQ(badge(), CONNECTED);
    EXPECT_EQ(badge_color(), "#228B22");
    EXPECT_TRUE(device_shown());
    EXPECT_EQ(device_info()->text(), "SAMSUNG Galaxy S21  |  Android 14");
    EXPECT_EQ(look_of(device_info()).text_color.value_or(""), "#32CD32");
    const QList<QStringList> journal = fake().journal();
    EXPECT_EQ(journal.first(), bridge::cmd::DEVICES);
    // The properties are read brand, then model, then version, all after the first device listing.
    const qsizetype brand_at = journal.indexOf(GETPROP_BRAND);
    EXPECT_EQ(journal.indexOf(GETPROP_MODEL, brand_at) > brand_at, true);
    EXPECT_GT(journal.indexOf(GETPROP_VERSION), journal.indexOf(GETPROP_MODEL));
    drain_events();  // lets the layout fit the label to its new text before the picture
    save_screenshot(m_app, "device_panel");

    phones({});
    ASSERT_TRUE(wait_until([&] { return badge() == DISCONNECTED; }));
    drain_events();
    EXPECT_EQ(badge_color(), "#8B0000");
    EXPECT_TRUE(guide_shown());
    EXPECT_EQ(log_lines(*m_app).last(), "[INFO] Phone unplugged.");
    // The label keeps the last line until the next phone's worker replaces it.
    EXPECT_EQ(device_info()->text(), "SAMSUNG Galaxy S21  |  Android 14");
    // Unplugging does not read the properties again; they were read once, for the one connection.
    EXPECT_EQ(fake().count(GETPROP_BRAND), 1);
}

TEST_F(DeviceLink, UnauthorizedAllowedThenUnauthorizedAgainThenUnplugged) {
    phones({{"R58M12", "unauthorized"}});
    props("google", "Pixel 8", "15");
    m_app = make_app(m_settings, folders());
    // Reported on every poll while no phone is shown; the guide stays.
    ASSERT_TRUE(wait_until([&] { return log_lines(*m_app).count(WAITING) >= 2; }));
    EXPECT_EQ(badge(), ALLOW);
    EXPECT_EQ(badge_color(), "#D2691E");
    EXPECT_TRUE(guide_shown());

    phones({{"R58M12", "device"}});
    ASSERT_TRUE(wait_until([&] { return logged("Device: GOOGLE Pixel 8  |  Android 15"); }));
    EXPECT_EQ(badge(), CONNECTED);

    // A shown phone listed as unauthorized only changes nothing, nor does allowing it again.
    phones({{"R58M12", "unauthorized"}});
    // Three polls with the shown phone listed as unauthorized, then three more with it allowed
    // again: the badge, panel and single connected line must all stay as they were.
    let_polls_pass(3);
    phones({{"R58M12", "device"}});
    let_polls_pass(3);
    EXPECT_EQ(badge(), CONNECTED);
    EXPECT_TRUE(device_shown());
    EXPECT_EQ(log_lines(*m_app).count("[CONNECTED] Phone detected!"), 1);
    EXPECT_EQ(fake().count(GETPROP_BRAND), 1);

    // Unauthorized for one poll and then gone: the shown phone still counts as unplugged, so the
    // badge turns to disconnected.
    phones({{"R58M12", "unauthorized"}});
    let_polls_pass(1);
    phones({});
    ASSERT_TRUE(wait_until([&] { return badge() == DISCONNECTED; }));
    // After that, an unauthorized phone shows the prompt with the guide still in place.
    phones({{"OTHER", "unauthorized"}});
    ASSERT_TRUE(wait_until([&] { return badge() == ALLOW; }));
    EXPECT_TRUE(guide_shown());
}

TEST_F(DeviceLink, AUiThreadThatFallsBehindTheLoopStillReportsThePhoneOnce) {
    phones({{"R58M12", "device"}});
    props("google", "Pixel 8", "15");
    m_app = make_app(m_settings, folders());
    // The UI thread is busy for four polls: the loop must not report the phone on each.
    const QDeadlineTimer limit(std::chrono::seconds(20));
    // Sleeping blocks this thread's event loop while the detection loop keeps polling, so four
    // polls' worth of hand-offs queue up unhandled. The 20-second deadline bounds the wait.
    while (polls() < 4 && !limit.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GE(polls(), 4);
    ASSERT_TRUE(wait_until([&] { return logged("Device: GOOGLE Pixel 8  |  Android 15"); }));
    let_polls_pass(2);
    // However many polls saw the phone while the UI was busy, it is reported and read only once.
    EXPECT_EQ(log_lines(*m_app).count("[CONNECTED] Phone detected!"), 1);
    EXPECT_EQ(fake().count(GETPROP_BRAND), 1);
}

// A phone never shown is never unplugged: its removal logs nothing and the badge keeps asking for
// Allow.
TEST_F(DeviceLink, UnpluggingAnUnauthorizedPhoneChangesNothing) {
    phones({{"R58M12", "unauthorized"}});
    m_app = make_app(m_settings, folders());
    ASSERT_TRUE(wait_until([&] { return badge() == ALLOW; }));
    phones({});
    // One poll lets the empty listing take effect before the snapshot; the three after it must add
    // nothing.
    let_polls_pass(1);
    const QStringList before = log_lines(*m_app);
    let_polls_pass(3);
    EXPECT_EQ(badge(), ALLOW);
    EXPECT_EQ(log_lines(*m_app), before);
    EXPECT_FALSE(logged("[INFO] Phone unplugged."));
}

TEST_F(DeviceLink, TwoPhonesConnectAndRemovingTheAuthorizedOneChangesNothing) {
    // BBB is authorized and shown, so the badge is connected. Once only AAA remains, listed as
    // unauthorized, nothing changes and no waiting line is logged.
    phones({{"AAA", "unauthorized"}, {"BBB", "device"}});
    m_app = make_app(m_settings, folders());
    ASSERT_TRUE(wait_until([&] { return badge() == CONNECTED; }));
    phones({{"AAA", "unauthorized"}});
    let_polls_pass(3);
    EXPECT_EQ(badge(), CONNECTED);
    EXPECT_TRUE(device_shown());
    EXPECT_FALSE(logged(WAITING));
}

TEST_F(DeviceLink, AFailedPollChangesNothing) {
    phones({{"R58M12", "device"}});
    props("google", "Pixel 8", "15");
    m_app = make_app(m_settings, folders());
    ASSERT_TRUE(wait_until([&] { return logged("Device: GOOGLE Pixel 8  |  Android 15"); }));
    // Output that cannot be decoded fails the run; without the failure this listing would unplug.
    fake().answer(bridge::cmd::DEVICES, FakeAnswer::said("List of devices attached\n\xff\n"));
    const QStringList before = log_lines(*m_app);
    let_polls_pass(3);
    EXPECT_EQ(badge(), CONNECTED);
    EXPECT_TRUE(device_shown());
    EXPECT_EQ(log_lines(*m_app), before);
    phones({});
    ASSERT_TRUE(wait_until([&] { return badge() == DISCONNECTED; }));
}

TEST_F(DeviceLink, ClosingTheWindowStopsTheLoop) {
    phones({});
    m_app = make_app(m_settings, folders());
    let_polls_pass(2);
    m_app->close();
    EXPECT_FALSE(m_app->detecting());
    // The poll under way may finish; none starts after it.
    const int at_close = polls();
    // A predicate that is never true makes this wait the full 2000 ms; by then at most the poll
    // that was running at close may have finished.
    wait_until([] { return false; }, std::chrono::milliseconds(20 * 100));
    EXPECT_LE(polls(), at_close + 1);
}

TEST_F(DeviceLink, DeviceLineEdgeCases) {
    // No answers of their own: the fake writes only to standard error, so each value is empty.
    phones({{"R58M12", "device"}});
    m_app = make_app(m_settings, folders());
    ASSERT_TRUE(wait_until([&] {
        return logged(
            "Device:  "
            "  |  Android ");
    }));
    // The label holds the same text without the "Device: " prefix: the space between brand and
    // model, then "  |  Android ".
    EXPECT_EQ(device_info()->text(),
              " "
              "  |  Android ");
    EXPECT_EQ(look_of(device_info()).text_color.value_or(""), "#32CD32");
}

// Whether `image` holds a pixel of strong red, which no color of the device panel is.
bool has_red(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80) return true;
        }
    return false;
}

TEST_F(DeviceLink, MarkupFromThePhoneIsShownAsPlainText) {
    const QString red_png = QDir(root()).filePath("red.png");
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(red_png));
    // A font tag colored red and an image tag pointing at the red file: either one, if taken as
    // rich text, would paint red pixels in the label.
    const QByteArray models[] = {"<font color=red>PWNED</font>",
                                 "<img src=\"" + red_png.toUtf8() + "\">"};
    for (const QByteArray& model : models) {
        SCOPED_TRACE(model.toStdString());
        phones({{"R58M12", "device"}});
        props("x", model, "14");
        m_app = make_app(m_settings, folders());
        // The markup stays as literal characters, and the brand "x" is upper-cased to "X".
        const QString line = "X " + QString::fromUtf8(model) + "  |  Android 14";
        ASSERT_TRUE(wait_until([&] { return device_info()->text() == line; }));
        drain_events();
        EXPECT_FALSE(has_red(device_info()->grab().toImage()));
        // Each app is hidden before the next one starts, so one window stays on screen at a time.
        m_app->hide();
    }
}

TEST_F(DeviceLink, AVeryLongDeviceLineKeepsTheWindowAtItsWidth) {
    phones({{"R58M12", "device"}});
    // A 3000-character model makes the label's text far wider than the window.
    props("x", QByteArray(3000, 'M'), "14");
    m_app = make_app(m_settings, folders());
    ASSERT_TRUE(wait_until([&] { return device_info()->text().size() > 3000; }));
    drain_events();
    // The window stays 780 wide, and the label does not grow past its frame.
    EXPECT_EQ(m_app->width(), 780);
    EXPECT_LE(device_info()->width(), widget<QFrame>("device_frame")->width());
}

// The brand value cannot be decoded, so the first read fails: the error is logged after the
// connected line, no device line is logged, and the label keeps its gray placeholder.
TEST_F(DeviceLink, AFailedFirstReadKeepsTheLabelAndLogsTheError) {
    phones({{"R58M12", "device"}});
    props("bad \xff\n", "model\n", "14\n");
    m_app = make_app(m_settings, folders());
    const QString error = "[ERROR] Could not read device info: ";
    ASSERT_TRUE(wait_until([&] {
        const QStringList l = log_lines(*m_app);
        return !l.filter(error).isEmpty();
    }));
    const QStringList lines = log_lines(*m_app);
    const qsizetype at = lines.indexOf(lines.filter(error).first());
    // The error line is longer than its prefix, so a reason follows the colon.
    EXPECT_GT(lines[at].size(), error.size());
    EXPECT_GT(at, lines.indexOf("[CONNECTED] Phone detected!"));
    EXPECT_TRUE(lines.filter("Device: ").isEmpty());
    EXPECT_EQ(device_info()->text(), "Reading device info...");
    EXPECT_EQ(look_of(device_info()).text_color.value_or(""), "gray");
    // The model is never read, so the reads stop at the first failure.
    EXPECT_EQ(fake().count(GETPROP_MODEL), 0);
}

}  // namespace
