// Fetching the bridge files: presence by digest, order, and every way a download can fail.
#include <QDir>
#include <QFileInfo>

#include <chrono>

#include <gtest/gtest.h>

#include "bridge/provisioning.h"
#include "support/fixtures.h"
#include "support/https_server.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using bridge::bridge_file_present;
using bridge::fetch_bridge_files;
using bridge::sha256_hex;

// The three files of the Windows bridge, so the order and the stop at a failure show on any system.
const QStringList FILES{"adb.exe", "AdbWinApi.dll", "AdbWinUsbApi.dll"};

// Each test starts from FreshFolders and a local HTTPS server that serves every file with a known
// body. The settings point at that server, trust its CA and hold the SHA-256 hex digest of each
// body, so a fetch succeeds until a test changes a route or a setting.
class Provisioning : public FreshFolders {
  protected:
    void SetUp() override {
        FreshFolders::SetUp();
        m_server = std::make_unique<HttpsServer>();
        m_settings.base_url = m_server->url("/bin/");
        m_settings.ca_file = m_server->ca_file();
        for (const QString& name : FILES) {
            const QByteArray body = "content of " + name.toLatin1();
            m_bodies[name] = body;
            m_settings.bridge_digests[name] = sha256_hex(body);
            m_server->route("/bin/" + name, HttpRoute::ok(body));
        }
    }
    // Every line the fetch reports, progress or error, is appended to m_lines in order.
    bool fetch() {
        return fetch_bridge_files(bin_dir(), FILES, m_settings,
                                  [this](const QString& line) { m_lines << line; });
    }
    QString path(const QString& name) const { return QDir(bin_dir()).filePath(name); }
    QByteArray content(const QString& name) const { return read_file(path(name)); }
    // Hidden entries are listed too, so a leftover partial or temporary file would show up.
    QStringList bin_entries() const {
        return QDir(bin_dir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    std::unique_ptr<HttpsServer> m_server;
    Settings m_settings;
    QMap<QString, QByteArray> m_bodies;
    QStringList m_lines;
};

TEST_F(Provisioning, EmptyStartFetchesAllThreeInOrder) {
    ASSERT_FALSE(QFileInfo::exists(bin_dir()));
    ASSERT_TRUE(fetch());
    EXPECT_EQ(m_lines, (QStringList{"Downloading adb.exe...", "Downloading AdbWinApi.dll...",
                                    "Downloading AdbWinUsbApi.dll..."}));
    EXPECT_EQ(requested_paths(*m_server),
              (QStringList{"/bin/adb.exe", "/bin/AdbWinApi.dll", "/bin/AdbWinUsbApi.dll"}));
    for (const QString& name : FILES) EXPECT_EQ(content(name), m_bodies[name]);
    // The program file, unlike the two libraries, must come out executable.
    EXPECT_TRUE(QFileInfo(path("adb.exe")).isExecutable());
    // Three entries means nothing else, such as a partial download, is left beside the files.
    EXPECT_EQ(bin_entries().size(), 3);
}

TEST_F(Provisioning, OnlyFilesThatFailThePresenceRuleAreFetched) {
    const struct {
        const char* name;
        QMap<QString, QByteArray> in_bin;
        QStringList want_requests;
    } cases[] = {
        {"all present",
         {{"adb.exe", m_bodies["adb.exe"]},
          {"AdbWinApi.dll", m_bodies["AdbWinApi.dll"]},
          {"AdbWinUsbApi.dll", m_bodies["AdbWinUsbApi.dll"]}},
         {}},
        {"program missing",
         {{"AdbWinApi.dll", m_bodies["AdbWinApi.dll"]},
          {"AdbWinUsbApi.dll", m_bodies["AdbWinUsbApi.dll"]}},
         {"/bin/adb.exe"}},
        {"program changed, library cut short",
         {{"adb.exe", m_bodies["adb.exe"] + "!"},
          {"AdbWinApi.dll", m_bodies["AdbWinApi.dll"]},
          {"AdbWinUsbApi.dll", m_bodies["AdbWinUsbApi.dll"].left(4)}},
         {"/bin/adb.exe", "/bin/AdbWinUsbApi.dll"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rebuilds bin from its own files. Only this case's requests are compared, from
        // the count taken before the fetch. Each request must bring exactly one progress line, and
        // afterward every file must hold its right body.
        ASSERT_TRUE(QDir(bin_dir()).removeRecursively());
        for (auto it = c.in_bin.begin(); it != c.in_bin.end(); ++it)
            write_file(path(it.key()), it.value());
        const qsizetype before = m_server->requests().size();
        m_lines.clear();
        ASSERT_TRUE(fetch());
        EXPECT_EQ(requested_paths(*m_server).mid(before), c.want_requests);
        EXPECT_EQ(m_lines.size(), c.want_requests.size());
        for (const QString& name : FILES) EXPECT_EQ(content(name), m_bodies[name]);
    }
}

// A 404 on the second file ends the run after its error line. The third file is never requested,
// the first stays written and the second is not created.
TEST_F(Provisioning, SecondFileFailingStopsTheRest) {
    m_server->route("/bin/AdbWinApi.dll", HttpRoute::status_only(404));
    EXPECT_FALSE(fetch());
    ASSERT_EQ(m_lines.size(), 3);
    EXPECT_EQ(m_lines[0], "Downloading adb.exe...");
    EXPECT_EQ(m_lines[1], "Downloading AdbWinApi.dll...");
    EXPECT_TRUE(m_lines[2].startsWith("[ERROR] Download failed for AdbWinApi.dll: ")) << m_lines[2];
    EXPECT_FALSE(requested_paths(*m_server).contains("/bin/AdbWinUsbApi.dll"));
    EXPECT_EQ(content("adb.exe"), m_bodies["adb.exe"]);
    EXPECT_FALSE(QFileInfo::exists(path("AdbWinApi.dll")));
}

TEST_F(Provisioning, AFailedFetchWritesNothingAndLeavesTheOldFile) {
    const struct {
        const char* name;
        std::function<void()> arrange;
    } cases[] = {
        {"digest differs", [&] { m_server->route("/bin/adb.exe", HttpRoute::ok("tampered")); }},
        {"body cut off",
         [&] {
             m_server->route("/bin/adb.exe",
                             HttpRoute::ok(m_bodies["adb.exe"], HttpRoute::Mode::cut));
         }},
        {"body stalls",
         [&] {
             m_server->route("/bin/adb.exe",
                             HttpRoute::ok(QByteArray(8192, 'x'), HttpRoute::Mode::slow));
         }},
        {"redirect to http",
         [&] {
             m_server->route("/bin/adb.exe", HttpRoute::redirect("http://127.0.0.1:9/bin/adb.exe"));
         }},
        {"untrusted CA", [&] { m_settings.ca_file = m_server->other_ca_file(); }},
        {"no digest configured", [&] { m_settings.bridge_digests.remove("adb.exe"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs again for a new server and settings, so the change one case makes to a route
        // or setting does not reach the next case.
        SetUp();
        write_file(path("adb.exe"), "old, damaged");
        m_lines.clear();
        c.arrange();
        EXPECT_FALSE(fetch());
        // One progress line and one error line, and the error must give a reason after the colon.
        ASSERT_EQ(m_lines.size(), 2);
        EXPECT_TRUE(m_lines[1].startsWith("[ERROR] Download failed for adb.exe: ")) << m_lines[1];
        EXPECT_GT(m_lines[1].size(), u"[ERROR] Download failed for adb.exe: "_s.size());
        EXPECT_EQ(content("adb.exe"), QByteArray("old, damaged"));
        // The old damaged file stays untouched and is the only entry, so a failed download leaves
        // no partial file behind.
        EXPECT_EQ(bin_entries(), QStringList{"adb.exe"});
    }
}

// The bridge files are large: a download that keeps coming is never cut by a time in all, only
// by a wait for the next byte that runs out.
TEST_F(Provisioning, ASlowButSteadyDownloadIsNotCutShort) {
    m_server->route("/bin/adb.exe",
                    HttpRoute::trickle(m_bodies["adb.exe"], 3, std::chrono::milliseconds(1000)));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(fetch()) << m_lines.join('\n').toStdString();
    // Longer than any single wait of five seconds, so no deadline of that size may exist.
    EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(content("adb.exe"), m_bodies["adb.exe"]);
}

TEST_F(Provisioning, WrongHostNameIsRefused) {
    // The server's certificate names another host, so the fetch fails. No request reaches that
    // server, and nothing is written.
    HttpsServer other(HttpsServer::Cert::other_host);
    other.route("/bin/adb.exe", HttpRoute::ok(m_bodies["adb.exe"]));
    m_settings.base_url = other.url("/bin/");
    EXPECT_FALSE(fetch());
    EXPECT_FALSE(QFileInfo::exists(path("adb.exe")));
    EXPECT_TRUE(other.requests().isEmpty());
}

TEST_F(Provisioning, AFileThatCannotBeWrittenOrABinThatCannotBeMade) {
    // A folder in the file's place: the fetch succeeds but the write cannot.
    ASSERT_TRUE(QDir().mkpath(path("AdbWinApi.dll")));
    EXPECT_FALSE(fetch());
    EXPECT_TRUE(
        m_lines.last().startsWith("[ERROR] Download failed for AdbWinApi.dll: cannot write"))
        << m_lines.last();

    // A plain file in bin's place: nothing can be written, so nothing is fetched.
    ASSERT_TRUE(QDir(bin_dir()).removeRecursively());
    write_file(bin_dir(), "not a folder");
    m_lines.clear();
    // With bin a plain file, the first file fails before any new request is made, and its error is
    // the only line.
    const qsizetype before = m_server->requests().size();
    EXPECT_FALSE(fetch());
    ASSERT_EQ(m_lines.size(), 1);
    EXPECT_TRUE(m_lines[0].startsWith("[ERROR] Download failed for adb.exe: ")) << m_lines[0];
    EXPECT_EQ(m_server->requests().size(), before);
}

// The file's digest is compared with the given hex without regard to case. An empty digest, a
// missing file or a folder each count as not present.
TEST(PresenceRule, DigestDecidesAndCaseDoesNot) {
    QTemporaryDir dir;
    const QString file = dir.filePath("adb");
    write_file(file, "abc");
    const QByteArray digest = sha256_hex("abc");
    EXPECT_TRUE(bridge_file_present(file, digest));
    EXPECT_TRUE(bridge_file_present(file, digest.toUpper()));
    EXPECT_FALSE(bridge_file_present(file, sha256_hex("abd")));
    EXPECT_FALSE(bridge_file_present(file, {}));
    EXPECT_FALSE(bridge_file_present(dir.filePath("missing"), digest));
    EXPECT_FALSE(bridge_file_present(dir.path(), digest));
}

}  // namespace
