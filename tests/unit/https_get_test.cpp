// The one HTTPS GET: verified TLS, https-only redirects, status and body checks, time limits.
#include <chrono>
#include <optional>

#include <gtest/gtest.h>

#include "platform/https_get.h"
#include "support/https_server.h"
#include "support/qt_print.h"

namespace {

const QByteArray BODY("bridge bytes \x00\xff", 14);

HttpsOptions trusting(const HttpsServer& server) {
    HttpsOptions o;
    o.ca_file = server.ca_file();
    o.read_timeout = std::chrono::seconds(1);
    return o;
}

TEST(HttpsGet, FetchesTheBodyWithOnlyTheAgentHeaderAdded) {
    HttpsServer server;
    server.route("/bin/adb", HttpRoute::ok(BODY));
    EXPECT_EQ(https_get(server.url("/bin/adb"), trusting(server)), BODY);
    const QList<HttpRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 1);
    QStringList names;
    for (const auto& [name, value] : requests[0].headers) {
        names << name.toLower();
        if (name.toLower() == "user-agent") {
            EXPECT_EQ(value, "Mozilla/5.0");
        }
    }
    names.sort();
    EXPECT_EQ(names, (QStringList{"host", "user-agent"}));

    // Every status from 200 to 299 is a success, with or without a body.
    server.route("/empty", HttpRoute::status_only(204));
    EXPECT_EQ(https_get(server.url("/empty"), trusting(server)), QByteArray());
}

TEST(HttpsGet, FollowsHttpsRedirects) {
    HttpsServer server;
    server.route("/bin/adb", HttpRoute::redirect(server.url("/moved/adb")));
    server.route("/moved/adb", HttpRoute::ok(BODY));
    EXPECT_EQ(https_get(server.url("/bin/adb"), trusting(server)), BODY);
}

TEST(HttpsGet, FailuresOfTheServerOrTheBody) {
    HttpsServer server;
    const struct {
        const char* path;
        HttpRoute route;
        const char* says;
    } cases[] = {
        {"/missing", HttpRoute::status_only(404), "404"},
        {"/error", HttpRoute::status_only(500), "500"},
        {"/to-http", HttpRoute::redirect("http://127.0.0.1:9/bin/adb"), "Unsupported protocol"},
        {"/cut", HttpRoute::ok(BODY, HttpRoute::Mode::cut), "partial"},
        {"/stall", HttpRoute::ok(QByteArray(4096, 'x'), HttpRoute::Mode::slow), "Timeout"},
    };
    for (const auto& c : cases) server.route(c.path, c.route);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            https_get(server.url(c.path), trusting(server));
            ADD_FAILURE() << "no failure";
        } catch (const HttpsError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

// Each wait is timed from the last byte that came, and the deadline bounds the whole request.
TEST(HttpsGet, EachWaitAndTheWholeRequestEndAtTheirLimits) {
    using namespace std::chrono_literals;
    HttpsServer server;
    const QByteArray steady("eight by", 8);
    const struct {
        const char* path;
        HttpRoute route;
        std::optional<std::chrono::milliseconds> deadline;
        const char* says;  // null: the body arrives whole
    } cases[] = {
        {"/no-answer", HttpRoute::delayed(BODY, 60s), std::nullopt, "nothing received for 1000"},
        {"/half-then-silence", HttpRoute::ok(QByteArray(4096, 'x'), HttpRoute::Mode::slow),
         std::nullopt, "nothing received for 1000"},
        {"/trickle-past-the-deadline", HttpRoute::trickle(QByteArray(40, 'x'), 1, 300ms), 2s,
         "Operation timed out after"},
        // Never silent for a whole wait: only a deadline could end it, and there is none.
        {"/steady-trickle", HttpRoute::trickle(steady, 1, 300ms), std::nullopt, nullptr},
    };
    for (const auto& c : cases) server.route(c.path, c.route);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        HttpsOptions options = trusting(server);
        options.deadline = c.deadline;
        const auto limit = c.deadline.value_or(options.read_timeout);
        const auto start = std::chrono::steady_clock::now();
        try {
            EXPECT_EQ(https_get(server.url(c.path), options), steady);
            EXPECT_EQ(c.says, nullptr) << "no failure";
        } catch (const HttpsError& e) {
            ASSERT_NE(c.says, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_LT(std::chrono::steady_clock::now() - start, 2 * limit);
        }
    }
}

// A connection stays open after a request; a later request that trusts another CA file, or the
// system's roots, must be verified anew, and one on the kept connection still gets every rule.
TEST(HttpsGet, AKeptConnectionServesOnlyRequestsOfTheSameTrust) {
    HttpsServer server;
    server.route("/bin/adb", HttpRoute::ok(BODY));
    server.route("/stall", HttpRoute::ok(QByteArray(4096, 'x'), HttpRoute::Mode::slow));
    HttpsOptions untrusted = trusting(server);
    untrusted.ca_file = server.other_ca_file();
    // Each refused request right after one that trusted the server.
    for (const HttpsOptions& other : {HttpsOptions{}, untrusted}) {
        ASSERT_EQ(https_get(server.url("/bin/adb"), trusting(server)), BODY);
        EXPECT_THROW(https_get(server.url("/bin/adb"), other), HttpsError);
    }
    EXPECT_EQ(server.requests().size(), 2);

    HttpsOptions bounded = trusting(server);
    bounded.max_body = BODY.size() - 1;
    EXPECT_THROW(https_get(server.url("/bin/adb"), bounded), HttpsError);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(https_get(server.url("/stall"), trusting(server)), HttpsError);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2 * trusting(server).read_timeout);
    for (const HttpRequest& request : server.requests()) EXPECT_EQ(request.headers.size(), 2);
}

TEST(HttpsGet, RefusesAnUntrustedCaAndAWrongHostName) {
    HttpsServer server;
    server.route("/bin/adb", HttpRoute::ok(BODY));
    HttpsOptions untrusted = trusting(server);
    untrusted.ca_file = server.other_ca_file();
    EXPECT_THROW(https_get(server.url("/bin/adb"), untrusted), HttpsError);
    // Without the test CA only the system's roots count, and they never signed this server.
    EXPECT_THROW(https_get(server.url("/bin/adb")), HttpsError);

    HttpsServer other(HttpsServer::Cert::other_host);
    other.route("/bin/adb", HttpRoute::ok(BODY));
    EXPECT_THROW(https_get(other.url("/bin/adb"), trusting(other)), HttpsError);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(other.requests().isEmpty());
}

// A live plain-HTTP server that would answer: neither a plain address nor a redirect to one
// reaches it.
TEST(HttpsGet, NoRequestReachesAPlainHttpServer) {
    HttpsServer plain(HttpsServer::Cert::none);
    plain.route("/bin/adb", HttpRoute::ok(BODY));
    HttpsServer server;
    server.route("/to-plain", HttpRoute::redirect(plain.url("/bin/adb")));
    const QString urls[] = {plain.url("/bin/adb"), server.url("/to-plain")};
    for (const QString& url : urls) {
        SCOPED_TRACE(url);
        try {
            https_get(url, trusting(server));
            ADD_FAILURE() << "a plain-HTTP answer was accepted";
        } catch (const HttpsError& e) {
            EXPECT_NE(std::string(e.what()).find("Unsupported protocol"), std::string::npos)
                << e.what();
        }
    }
    EXPECT_TRUE(plain.requests().isEmpty());
    EXPECT_EQ(server.requests().size(), 1);
}

TEST(HttpsGet, RefusesPlainHttpAndNoListener) {
    EXPECT_THROW(https_get("http://127.0.0.1:9/bin/adb"), HttpsError);
    EXPECT_THROW(https_get("https://127.0.0.1:9/bin/adb"), HttpsError);
}

}  // namespace
