// Both scans, against the fake bridge and a local app store, open their result windows and the
// rows' icons arrive from the store.
#include <QChildEvent>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "bridge/commands.h"
#include "gui/bloatware_list_window.h"
#include "gui/smart_app_list_window.h"
#include "support/https_server.h"
#include "support/result_window_fixture.h"
#include "support/scan_job_fixture.h"
#include "support/store_pages.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Icons in these tests are solid squares, so the middle pixel tells which picture a label shows.
QColor center_of(QLabel* label) {
    const QImage image = label->pixmap().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Opens the window when it is made, noting whether the scan's button was back by then.
class OpenWatch : public QObject {
  public:
    // The filter sits on the main window, where a result window parented to it arrives as
    // ChildAdded.
    OpenWatch(QWidget* m_app, QPushButton* button) : m_button(button) {
        m_app->installEventFilter(this);
    }
    bool button_back_at_open() const { return m_back; }

  protected:
    // Only a child that is a widget and a top-level window counts; each such child overwrites
    // m_back, and returning false lets the event go on as usual.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded &&
            static_cast<QChildEvent*>(event)->child()->isWidgetType() &&
            static_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())->isWindow())
            m_back = m_button->isEnabled();
        return false;
    }

  private:
    QPushButton* m_button;
    bool m_back = false;
};

class ScanWindows : public ScanJobFixture {
  protected:
    // The default picture, the store and the CA file all point at the local HTTPS server, and the
    // default picture is a grey square of 90,90,90.
    void SetUp() override {
        ScanJobFixture::SetUp();
        m_settings = offline_settings();
        m_settings.default_url = m_server.url(u"/images/2026/05/15/default.png"_s);
        m_settings.store_url = m_server.url(QString());
        m_settings.ca_file = m_server.ca_file();
        m_server.route(u"/images/2026/05/15/default.png"_s,
                       HttpRoute::ok(solid_png(64, QColor(90, 90, 90))));
    }

    // The store knows `package`; its icon is a square of `color`.
    void store_knows(const QString& package, const QColor& color) {
        const QString image = m_server.url("/img/" + package);
        // The page names the image with a size suffix, while only the "=s128" form is served, so a
        // row shows `color` only if that form is the one fetched.
        m_server.route(store_page_path(package), HttpRoute::ok(meta_page(image + "=w240-h480-rw")));
        m_server.route("/img/" + package + "=s128", HttpRoute::ok(solid_png(64, color)));
    }

    template <typename W>
    W* open_by(const char* button_name) {
        // The watch is installed before the click so it sees the result window the moment it is
        // added; `window` stays null if the wait times out, which callers assert against.
        m_app = make_app(m_settings, folders());
        QPushButton* button = find_widget<QPushButton>(*m_app, button_name);
        OpenWatch watch(m_app, button);
        button->click();
        W* window = nullptr;
        wait_until([&] { return (window = m_app->findChild<W*>()) != nullptr; });
        EXPECT_TRUE(watch.button_back_at_open());
        return window;
    }

    // Waits until every row shows the color its package's icon has.
    static void expect_icons(QWidget* window, const QList<QColor>& colors) {
        // Icons arrive after the window opens, so the rows' middle pixels are polled until all
        // match, in on-screen order.
        const QList<QLabel*> labels = on_screen_order<QLabel>(*window, u"icon_lbl"_s);
        ASSERT_EQ(labels.size(), colors.size());
        const bool arrived = wait_until([&] {
            for (qsizetype i = 0; i < labels.size(); ++i)
                if (center_of(labels[i]) != colors[i]) return false;
            return true;
        });
        EXPECT_TRUE(arrived);
    }

    HttpsServer m_server;
    Settings m_settings;
};

TEST_F(ScanWindows, SmartScanOpensItsWindowAfterTheButtonAndIconsArrive) {
    fake().answer(bridge::cmd::LIST_USER_PACKAGES,
                  FakeAnswer::said("package:com.x.cleaner\npackage:com.plain\n"));
    fake().answer(bridge::cmd::QUERY_OVERLAY, FakeAnswer::said("com.x.cleaner\n"));
    fake().answer(bridge::cmd::QUERY_BOOT_RECEIVERS, FakeAnswer::said("com.x.cleaner/.Boot\n"));
    fake().answer(bridge::cmd::QUERY_DEVICE_POLICY,
                  FakeAnswer::said("admin=ComponentInfo{com.x.cleaner/.Admin}\n"));
    store_knows(u"com.x.cleaner"_s, QColor(220, 30, 30));
    store_knows(u"com.plain"_s, QColor(30, 30, 220));

    auto* window = open_by<SmartAppListWindow>("btn_scan");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(texts_of(on_screen_order<QCheckBox>(*window, {})),
              (QStringList{"com.x.cleaner", "com.plain"}));
    EXPECT_EQ(window->ticked(), (QStringList{"com.x.cleaner"}));
    expect_icons(window, {QColor(220, 30, 30), QColor(30, 30, 220)});
    // The placeholder was fetched once and written beside the program.
    EXPECT_TRUE(QFile::exists(placeholder_file()));
    save_screenshot(window, u"smart_scan_window_store"_s);
}

// Of three system packages the window shows two rows; com.microsoft.skydrive gets its store icon
// and Bixby, unknown to the store, gets the grey default.
TEST_F(ScanWindows, FinderOpensItsWindowOnlyWhenItFoundSomething) {
    fake().answer(
        bridge::cmd::LIST_SYSTEM_PACKAGES,
        FakeAnswer::said("package:com.samsung.android.bixby.agent\npackage:com.android.phone\n"
                         "package:com.microsoft.skydrive\n"));
    store_knows(u"com.microsoft.skydrive"_s, QColor(30, 160, 30));
    // The store does not know Bixby: its row gets a new placeholder, the default.png picture.
    auto* window = open_by<BloatwareListWindow>("btn_bloatware");
    ASSERT_NE(window, nullptr);
    const QStringList rows = texts_of(on_screen_order<QCheckBox>(*window, {}));
    ASSERT_EQ(rows.size(), 2);
    // The test does not fix the order of the two rows, so the expected colours follow whichever
    // package comes first.
    expect_icons(window, rows[0] == u"com.microsoft.skydrive"_s
                             ? QList<QColor>{QColor(30, 160, 30), QColor(90, 90, 90)}
                             : QList<QColor>{QColor(90, 90, 90), QColor(30, 160, 30)});

    // A second scan that finds nothing opens no window.
    fake().answer(bridge::cmd::LIST_SYSTEM_PACKAGES,
                  FakeAnswer::said("package:com.android.phone\n"));
    // Closing and draining first makes sure the first window is gone, so findChild below can only
    // find a window made by the second scan.
    window->close();
    drain_events();
    QPushButton* button = find_widget<QPushButton>(*m_app, "btn_bloatware");
    button->click();
    // Both the button coming back and the log line are awaited, so the second job has finished
    // before the absence of a window is checked.
    ASSERT_TRUE(wait_until([&] {
        return button->isEnabled() &&
               log_lines(*m_app).contains(u"No known bloatware found on this device."_s);
    }));
    drain_events();
    EXPECT_EQ(m_app->findChild<BloatwareListWindow*>(), nullptr);
}

}  // namespace
