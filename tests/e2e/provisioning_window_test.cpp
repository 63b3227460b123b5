// Start-up of the main window with and without the bridge program in place.
#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include <gtest/gtest.h>

#include "bridge/commands.h"
#include "bridge/provisioning.h"
#include "gui/main_window.h"
#include "platform/platform.h"
#include "support/fake_bridge.h"
#include "support/fixtures_gui.h"
#include "support/https_server.h"

namespace {

// Adds nothing to FreshFolders; each test uses its folders(), bin_dir() and the helpers it brings.
class StartUp : public FreshFolders {};

// With offline settings the first bridge file cannot be fetched, so start-up must log exactly
// three lines, keep the badge at searching, leave detection off and write nothing into bin.
TEST_F(StartUp, UnreachableDownloadLogsTheFailureAndKeepsSearching) {
    FonwickToolApp* app = make_app(offline_settings(), folders());
    const QString name = platform::bridge_file_names().first();
    const QString failed = "[ERROR] Download failed for " + name + ": ";
    // Waiting for three lines and then draining events lets any late extra line arrive, so the
    // exact count of three below catches it.
    ASSERT_TRUE(wait_until([&] { return log_lines(*app).size() >= 3; }));
    drain_events();
    const QStringList lines = log_lines(*app);
    ASSERT_EQ(lines.size(), 3) << lines.join('|');
    EXPECT_EQ(lines[0], "Checking ADB drivers...");
    EXPECT_EQ(lines[1], "Downloading " + name + "...");
    EXPECT_TRUE(lines[2].startsWith(failed)) << lines[2];
    // The error line must carry a reason after the colon, not just the bare prefix.
    EXPECT_GT(lines[2].size(), failed.size());
    EXPECT_EQ(find_widget<QLabel>(*app, "lbl_badge")->text(), "  Searching...  ");
    EXPECT_FALSE(app->detecting());
    EXPECT_FALSE(QFileInfo::exists(QDir(bin_dir()).filePath(name)));
}

// The fake's own program is served over local HTTPS with a digest for every bridge file, so the
// window must fetch, check, write and run it before the phone shows as connected.
TEST_F(StartUp, DownloadedBridgeIsCheckedWrittenRunnableAndPolled) {
    // The fake's scenario stays in bin; its program is taken away and served instead.
    FakeBridge bridge(bin_dir());
    bridge.answer(bridge::cmd::DEVICES, devices_listing({{"R58M12", "device"}}));
    // The program's bytes are kept for serving, then the file is removed so start-up finds nothing
    // in bin.
    QFile program(bridge.program());
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    const QByteArray bytes = program.readAll();
    program.close();
    ASSERT_TRUE(QFile::remove(bridge.program()));

    HttpsServer server;
    const QString name = platform::bridge_file_names().first();
    server.route("/bin/" + name, HttpRoute::ok(bytes));
    Settings settings = offline_settings();
    settings.base_url = server.url("/bin/");
    settings.ca_file = server.ca_file();
    // Each other file gets its own body, "library <name>", and each digest is taken from exactly
    // the bytes served, so only the right content passes its check.
    for (const QString& file : platform::bridge_file_names()) {
        if (file != name) server.route("/bin/" + file, HttpRoute::ok("library " + file.toLatin1()));
        settings.bridge_digests[file] =
            bridge::sha256_hex(file == name ? bytes : "library " + file.toLatin1());
    }

    FonwickToolApp* app = make_app(settings, folders());
    ASSERT_TRUE(wait_until(
        [&] { return find_widget<QLabel>(*app, "lbl_badge")->text() == "  Phone Connected  "; }));
    drain_events();
    const QStringList lines = log_lines(*app);
    const qsizetype ready = lines.indexOf("Drivers ready. Searching for phone...");
    ASSERT_GT(ready, 0) << lines.join('|');
    EXPECT_EQ(lines[0], "Checking ADB drivers...");
    EXPECT_EQ(lines[1], "Downloading " + name + "...");
    EXPECT_TRUE(lines.mid(ready + 1).contains("[CONNECTED] Phone detected!"));
    EXPECT_TRUE(bridge::bridge_file_present(bridge.program(), settings.bridge_digests[name]));
    // At least one devices query shows the written program was run by the polling.
    EXPECT_GE(bridge.count(bridge::cmd::DEVICES), 1);
}

}  // namespace
