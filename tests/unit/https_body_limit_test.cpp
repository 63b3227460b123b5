// The optional bound on an HTTPS body: bodies up to it arrive whole, longer ones fail.
#include <gtest/gtest.h>

#include "platform/https_get.h"
#include "support/https_server.h"
#include "support/qt_print.h"

namespace {

TEST(HttpsBodyLimit, AcceptsUpToTheBoundAndRefusesPastIt) {
    HttpsServer server;
    // Big enough to reach the client in several pieces, so the bound holds across them.
    const QByteArray body(300 * 1024, 'x');
    server.route("/body", HttpRoute::ok(body));
    HttpsOptions options;
    options.ca_file = server.ca_file();

    options.max_body = body.size();
    EXPECT_EQ(https_get(server.url("/body"), options), body);
    options.max_body = 0;  // no bound
    EXPECT_EQ(https_get(server.url("/body"), options), body);

    options.max_body = body.size() - 1;
    try {
        https_get(server.url("/body"), options);
        ADD_FAILURE() << "a body past the bound was accepted";
    } catch (const HttpsError& e) {
        EXPECT_NE(std::string(e.what()).find("longer than 307199 bytes"), std::string::npos)
            << e.what();
    }
}

}  // namespace
