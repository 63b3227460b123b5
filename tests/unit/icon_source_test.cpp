// Icons from the cache, the store page and the placeholder picture, against a local HTTPS server.
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "icons/icon_source.h"
#include "icons/image_pipeline.h"
#include "support/fixtures.h"
#include "support/https_server.h"
#include "support/qt_print.h"
#include "support/store_pages.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString DEFAULT_PATH = u"/images/2026/05/15/default.png"_s;

// Builds a w×h RGBA8888 picture whose columns with x < w/2 take `left` and the rest `right`; with
// w = 5, integer division gives w/2 = 2, so columns 0–1 are left and 2–4 right.
QImage split(int w, int h, QRgb left, QRgb right) {
    QImage image(w, h, QImage::Format_RGBA8888);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            image.setPixelColor(x, y, QColor::fromRgba(x < w / 2 ? left : right));
    }
    return image;
}

// A PNG of a few kilobytes whose picture is wider than any that is decoded.
QByteArray too_wide_png() {
    // Two flat halves compress well, so the bytes stay small while the 5000-pixel width is what
    // makes decoding fail; the cache, image-download and placeholder tests all use this for their
    // too-wide case.
    return encoded(split(5000, 10, qRgba(255, 0, 0, 255), qRgba(0, 0, 255, 255)), "PNG");
}

// The picture an icon address of the store serves, and the icon it becomes.
const QImage APP_PICTURE = split(100, 60, qRgba(255, 0, 0, 255), qRgba(0, 0, 255, 255));

// Fixture that points every address in IconConfig at the local HTTPS server and trusts its CA
// file, so look-ups reach only that server. FreshFolders supplies the program and user-data
// folders.
class IconSource : public FreshFolders {
  protected:
    void SetUp() override {
        FreshFolders::SetUp();
        // program_dir and user_data_dir come from FreshFolders, so each test gets its own folders.
        m_config.app_dir = program_dir();
        m_config.data_dir = user_data_dir();
        m_config.default_url = m_server.url(DEFAULT_PATH);
        // The store's base address is the server root; each package's page lives at
        // store_page_path(package) below it.
        m_config.store_url = m_server.url(QString());
        m_config.ca_file = m_server.ca_file();
        // All three waits are one second; the stall tests then require each fetch to end in under
        // twice its limit.
        m_config.placeholder_timeout = m_config.page_timeout = m_config.image_timeout =
            std::chrono::seconds(1);
    }

    // A store that knows `package`, its page naming the image through the meta tag.
    void store_knows(const QString& package) {
        // The page names the image with =w240-h480-rw; a look-up is expected to cut at the first
        // '=' and ask for =s128, so only that path serves the picture.
        m_server.route(store_page_path(package),
                       HttpRoute::ok(meta_page(m_server.url("/img/" + package + "=w240-h480-rw"))));
        // Served as PNG bytes of APP_PICTURE; the expected icon is to_icon(APP_PICTURE).
        m_server.route("/img/" + package + "=s128", HttpRoute::ok(encoded(APP_PICTURE, "PNG")));
    }
    // Puts a picture of its own into default.png, so a new placeholder is told from the flat one
    // and needs no request; returns the icon it gives.
    QImage put_default_png() {
        // Yellow and cyan halves differ from APP_PICTURE's red and blue, so a placeholder made
        // from this file never equals a fetched icon.
        const QImage picture = split(30, 30, qRgba(255, 255, 0, 255), qRgba(0, 255, 255, 255));
        write_file(placeholder_file(), encoded(picture, "PNG"));
        return to_icon(picture);
    }

    // gtest builds a fresh fixture for each test, so each test starts with no routes and an empty
    // log for requested_paths.
    HttpsServer m_server;
    IconConfig m_config;
};

// A first look-up asks for exactly the page and then the =s128 image, in that order, and writes a
// PNG to the cache. A second look-up is served from that file, shown by the request count staying
// at 2.
TEST_F(IconSource, FetchesCachesAndThenServesFromTheCacheWithoutARequest) {
    store_knows("com.example.app");
    const IconLookup first = get_app_icon(m_config, "com.example.app");
    ASSERT_EQ(first.kind, IconLookup::Kind::icon);
    EXPECT_EQ(first.image, to_icon(APP_PICTURE));
    EXPECT_EQ(requested_paths(m_server),
              (QStringList{store_page_path("com.example.app"), "/img/com.example.app=s128"}));

    // QImageReader identifies the format from the file's content, and the conversion gives the
    // read picture the icon's pixel format before the comparison.
    QImageReader reader(cached_icon_file("com.example.app"));
    EXPECT_EQ(reader.format(), "png");
    EXPECT_EQ(reader.read().convertToFormat(QImage::Format_RGBA8888), first.image);

    const IconLookup again = get_app_icon(m_config, "com.example.app");
    ASSERT_EQ(again.kind, IconLookup::Kind::icon);
    EXPECT_EQ(again.image, first.image);
    EXPECT_EQ(requested_paths(m_server).size(), 2);
}

// Three unusable cache contents: empty, text, and a PNG too wide to decode. Each must cause a
// fresh fetch, shown by the page path in the log, and the file must be rewritten.
TEST_F(IconSource, ACacheFileThatDoesNotDecodeIsFetchedAgainAndReplaced) {
    const struct {
        const char* package;
        QByteArray content;
    } cases[] = {
        {"com.empty", ""}, {"com.text", "not a picture"}, {"com.too.wide", too_wide_png()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.package);
        store_knows(c.package);
        write_file(cached_icon_file(c.package), c.content);
        EXPECT_EQ(get_app_icon(m_config, c.package).kind, IconLookup::Kind::icon);
        EXPECT_TRUE(requested_paths(m_server).contains(store_page_path(c.package)));
        const QImage cached(cached_icon_file(c.package));
        // An ICON_SIZE square shows the bad bytes were replaced, not left in place.
        EXPECT_EQ(cached.size(), QSize(ICON_SIZE, ICON_SIZE));
    }
}

// One case per ending. The neither.pattern page uses name= and value=, which neither pattern
// accepts. The second.pattern page has content before property in its tag, so the page data gives
// the address. The plain.http case serves a good picture, yet the address's scheme alone leads to
// a placeholder. The page.too.long case adds 4096 spaces to a page bounded at 4096 bytes.
TEST_F(IconSource, OutcomeOfEachWayAFetchEnds) {
    const QImage placeholder = put_default_png();
    const QByteArray picture = encoded(APP_PICTURE, "PNG");
    const struct {
        const char* package = nullptr;
        QByteArray page = {};   // empty: the store does not know the package
        QByteArray image = {};  // served at /img/x=s128; empty: not found
        qsizetype max_body = 0;
        IconLookup::Kind kind = IconLookup::Kind::nothing;
    } cases[] = {
        {.package = "unknown.app", .kind = IconLookup::Kind::new_placeholder},
        {.package = "neither.pattern",
         .page = "<html><meta name=\"og:image\" value=\"/img/x\"></html>",
         .kind = IconLookup::Kind::nothing},
        {.package = "second.pattern",
         .page = "<meta content=\"" + m_server.url("/img/wrong").toUtf8() +
                 "\" property=\"og:image\"><script>[\"og:image\",\"" +
                 m_server.url("/img/x=w1").toUtf8() + "\"]</script>",
         .image = picture,
         .kind = IconLookup::Kind::icon},
        {.package = "plain.http",
         .page = meta_page("http://127.0.0.1:9/img/x"),
         .image = picture,
         .kind = IconLookup::Kind::new_placeholder},
        {.package = "image.missing",
         .page = meta_page(m_server.url("/img/none")),
         .kind = IconLookup::Kind::new_placeholder},
        {.package = "image.broken",
         .page = meta_page(m_server.url("/img/x")),
         .image = "<html>gone</html>",
         .kind = IconLookup::Kind::new_placeholder},
        {.package = "image.too.wide",
         .page = meta_page(m_server.url("/img/x")),
         .image = too_wide_png(),
         .kind = IconLookup::Kind::new_placeholder},
        {.package = "page.too.long",
         .page = meta_page(m_server.url("/img/x")) + QByteArray(4096, ' '),
         .image = picture,
         .max_body = 4096,
         .kind = IconLookup::Kind::new_placeholder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.package);
        // Routes are set again in each pass. /img/x=s128 is shared by every case, so each pass
        // replaces what the previous case served there.
        m_server.route(store_page_path(c.package),
                       c.page.isEmpty() ? HttpRoute::status_only(404) : HttpRoute::ok(c.page));
        m_server.route("/img/x=s128",
                       c.image.isEmpty() ? HttpRoute::status_only(404) : HttpRoute::ok(c.image));
        // A copy keeps a changed max_body from carrying into later cases; max_body 0 in a case
        // means keep the default.
        IconConfig bounded = m_config;
        if (c.max_body) bounded.max_body = c.max_body;
        const IconLookup lookup = get_app_icon(bounded, c.package);
        EXPECT_EQ(lookup.kind, c.kind);
        // new_placeholder expects the picture from default.png, icon expects the converted app
        // picture, and nothing expects a null QImage.
        const QImage expected = c.kind == IconLookup::Kind::new_placeholder ? placeholder
                                : c.kind == IconLookup::Kind::icon          ? to_icon(APP_PICTURE)
                                                                            : QImage();
        EXPECT_EQ(lookup.image, expected);
        // Only a look-up that ends in an icon leaves a cache file.
        EXPECT_EQ(QFileInfo::exists(cached_icon_file(c.package)), c.kind == IconLookup::Kind::icon);
        // No failure is remembered: the next look-up asks the store again.
        if (c.kind != IconLookup::Kind::icon) {
            get_app_icon(bounded, c.package);
            // Each package has its own page path, so 2 counts only this case's first look-up and
            // its repeat.
            EXPECT_EQ(requested_paths(m_server).count(store_page_path(c.package)), 2);
        }
    }
    // /img/wrong comes from the content-before-property tag; no request for its =s128 form shows
    // that tag was skipped.
    EXPECT_FALSE(requested_paths(m_server).contains("/img/wrong=s128"));
    // default.png was written before the cases, so no placeholder case downloads it.
    EXPECT_FALSE(requested_paths(m_server).contains(DEFAULT_PATH));
}

// A store or an image host that stalls or trickles ends the fetch at the wait's limit or at the
// deadline, whichever comes first, and the row gets a new placeholder.
TEST_F(IconSource, AStalledOrTricklingRequestEndsAtItsLimit) {
    using namespace std::chrono_literals;
    // default.png is present, so the measured time covers the page and image fetches only.
    const QImage placeholder = put_default_png();
    // Deadlines are 2 s while SetUp left each wait's limit at 1 s. The trickle keeps bytes coming,
    // so no single wait runs out and only the deadline can end it.
    m_config.page_deadline = m_config.image_deadline = 2s;
    const HttpRoute half = HttpRoute::ok(QByteArray(4096, ' '), HttpRoute::Mode::slow);
    const HttpRoute trickle = HttpRoute::trickle(QByteArray(40, ' '), 1, 300ms);
    const struct {
        const char* package;
        bool page_stalls;  // else the image does
        HttpRoute route;
        std::chrono::milliseconds limit;
    } cases[] = {
        {"page.half", true, half, m_config.page_timeout},
        {"page.trickle", true, trickle, m_config.page_deadline},
        {"image.half", false, half, m_config.image_timeout},
        {"image.trickle", false, trickle, m_config.image_deadline},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.package);
        // Each case has its own image path, so the =s128 check below cannot be met by an earlier
        // case's request.
        const QString image = u"/img/%1"_s.arg(c.package);
        m_server.route(store_page_path(c.package),
                       c.page_stalls ? c.route : HttpRoute::ok(meta_page(m_server.url(image))));
        m_server.route(image + "=s128", c.route);
        const auto start = std::chrono::steady_clock::now();
        const IconLookup lookup = get_app_icon(m_config, c.package);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2 * c.limit);
        EXPECT_EQ(lookup.kind, IconLookup::Kind::new_placeholder);
        EXPECT_EQ(lookup.image, placeholder);
        EXPECT_FALSE(QFileInfo::exists(cached_icon_file(c.package)));
        // A stalled page means the image is never asked for; a stalled image means the page was
        // served and its image requested.
        EXPECT_EQ(requested_paths(m_server).contains(image + "=s128"), !c.page_stalls);
    }
}

// The picture is there on a live plain-HTTP server, and still never asked for.
TEST_F(IconSource, APlainHttpIconAddressGetsANewPlaceholderAndNoRequest) {
    const QImage placeholder = put_default_png();
    // Cert::none gives a plain-HTTP server whose picture would decode, so the scheme is the only
    // reason the look-up gets no icon.
    HttpsServer plain(HttpsServer::Cert::none);
    plain.route("/img/x=s128", HttpRoute::ok(encoded(APP_PICTURE, "PNG")));
    m_server.route(store_page_path("plain.http"),
                   HttpRoute::ok(meta_page(plain.url("/img/x=w240"))));
    const IconLookup lookup = get_app_icon(m_config, "plain.http");
    EXPECT_EQ(lookup.kind, IconLookup::Kind::new_placeholder);
    EXPECT_EQ(lookup.image, placeholder);
    EXPECT_FALSE(QFileInfo::exists(cached_icon_file("plain.http")));
    // No request reached the plain server at all, not even a failed one.
    EXPECT_TRUE(plain.requests().isEmpty());
}

TEST_F(IconSource, ACacheFileThatCannotBeWrittenGivesANewPlaceholder) {
    const QImage placeholder = put_default_png();
    store_knows("com.example.app");
    // A folder where the file belongs stops every writer, root too.
    ASSERT_TRUE(QDir().mkpath(cached_icon_file("com.example.app")));
    const IconLookup lookup = get_app_icon(m_config, "com.example.app");
    EXPECT_EQ(lookup.kind, IconLookup::Kind::new_placeholder);
    EXPECT_EQ(lookup.image, placeholder);
    EXPECT_TRUE(requested_paths(m_server).contains("/img/com.example.app=s128"));
    // The folder is left as it was; the look-up does not remove it to write its file.
    EXPECT_TRUE(QFileInfo(cached_icon_file("com.example.app")).isDir());
}

// Two ways to lack a cache folder, and neither makes any request, not even for the store page.
TEST_F(IconSource, NoCacheFolderMeansNoLookUp) {
    store_knows("com.example.app");
    IconConfig no_data_dir = m_config;
    // data_dir is optional; reset leaves it empty.
    no_data_dir.data_dir.reset();
    EXPECT_EQ(get_app_icon(no_data_dir, "com.example.app").kind, IconLookup::Kind::nothing);

    // A file where the icons folder belongs: the folder cannot be made.
    write_file(icon_cache_dir(), "in the way");
    EXPECT_EQ(get_app_icon(m_config, "com.example.app").kind, IconLookup::Kind::nothing);
    EXPECT_TRUE(requested_paths(m_server).isEmpty());
}

// Names with a slash, a space, a non-ASCII letter, query characters, a hyphen, a percent escape or
// a trailing newline are all refused, as is the empty name. The accepted name shows that capitals,
// digits and underscores pass.
TEST_F(IconSource, OddPackageNamesGetNoLookUp) {
    const QString names[] = {"",       "com.example/../x", "a b",       u"na\u00efve.app"_s,
                             "a?id=b", "com-example",      "x%2Fy.png", "com.example\n"};
    for (const QString& name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(is_plain_package_name(name));
        const IconLookup lookup = get_app_icon(m_config, name);
        EXPECT_EQ(lookup.kind, IconLookup::Kind::nothing);
    }
    EXPECT_TRUE(is_plain_package_name("com.Example_2.app"));
    EXPECT_TRUE(requested_paths(m_server).isEmpty());
    // Not even the data folder is created for a refused name; the dereference relies on SetUp
    // having set data_dir.
    EXPECT_FALSE(QFileInfo::exists(*m_config.data_dir));
}

// The meta form needs property="og:image" before content="…", and the page-data form is
// "og:image","…" with no blank after the comma. The value is cut at its first '=' and =s128 is
// added. Matching is case-sensitive, &amp; is not decoded, so the cut falls inside the query, and
// an empty value gives no address.
TEST(IconAddress, FromTheMetaTagElseFromThePageDataCutAtTheFirstEquals) {
    const struct {
        const char* name;
        const char* html;
        std::optional<QString> address;
    } cases[] = {
        {"meta tag, size options replaced",
         R"(<meta property="og:image" content="https://i/abc=w240-h480-rw">)",
         "https://i/abc=s128"},
        {"no equals sign", R"(<meta property="og:image" content="https://i/abc">)",
         "https://i/abc=s128"},
        {"cut at the first of several", R"(<meta property="og:image" content="https://i/a=b=c">)",
         "https://i/a=s128"},
        {"line breaks inside the tag", "<meta\nproperty=\"og:image\"\n  content=\"https://i/n\">",
         "https://i/n=s128"},
        {"the last content attribute of the tag wins",
         R"(<meta property="og:image" content="https://i/first" content="https://i/last">)",
         "https://i/last=s128"},
        {"the leftmost tag wins",
         R"(<meta property="og:image" content="https://i/one"><meta property="og:image" content="https://i/two">)",
         "https://i/one=s128"},
        {"character references stay as they are",
         R"(<meta property="og:image" content="https://i/x?a=1&amp;b=2">)", "https://i/x?a=s128"},
        {"content before property falls to the page data",
         R"(<meta content="https://i/tag" property="og:image"><script>["og:image","https://i/data=w9"]</script>)",
         "https://i/data=s128"},
        {"the meta tag before the page data",
         R"(["og:image","https://i/data"]<meta property="og:image" content="https://i/tag">)",
         "https://i/tag=s128"},
        {"content before property alone", R"(<meta content="https://i/tag" property="og:image">)",
         std::nullopt},
        {"a blank after the comma", R"(["og:image", "https://i/data"])", std::nullopt},
        {"case matters", R"(<META PROPERTY="OG:IMAGE" CONTENT="https://i/x">)", std::nullopt},
        {"empty value", R"(<meta property="og:image" content="">)", std::nullopt},
        {"nothing", "<html></html>", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(find_icon_address(QString::fromUtf8(c.html)), c.address);
    }
}

// The address that the backtracking engine's leftmost matches of the two patterns give, and
// which pattern gave it (0 for neither).
std::pair<std::optional<QString>, int> address_by_backtracking(const QString& html) {
    // Static, so the two patterns are compiled once for all 4000 random pages.
    static const QRegularExpression PATTERNS[] = {
        QRegularExpression(uR"re(<meta[^>]+property="og:image"[^>]+content="([^"]+)")re"_s),
        QRegularExpression(uR"re("og:image","([^"]+)")re"_s)};
    for (int i = 0; i < 2; ++i) {
        const QRegularExpressionMatch match = PATTERNS[i].match(html);
        if (!match.hasMatch()) continue;
        const QString value = match.captured(1);
        return {value.left(value.indexOf(u'=')) + "=s128", i + 1};
    }
    return {std::nullopt, 0};
}

// Random pages built from fragments of both patterns must give the same address as the reference
// model. outcomes counts pages with no match, a meta match and a page-data match.
TEST(IconAddress, AgreesWithTheBacktrackingEngineOnRandomPages) {
    const QString fragments[] = {"<meta",
                                 " property=\"og:image\"",
                                 "property=\"og:image\"",
                                 " content=\"",
                                 "content=\"",
                                 "\"",
                                 ">",
                                 "=",
                                 "\n",
                                 " ",
                                 "\"og:image\",\"",
                                 "\"og:image\"",
                                 ","};
    // A fixed seed makes the pages the same on every run, so a failure can be reproduced.
    std::mt19937 random(20260515);
    int outcomes[3] = {};
    for (int page = 0; page < 4000; ++page) {
        QString html;
        // Each page has between 1 and 40 parts.
        const int parts = 1 + static_cast<int>(random() % 40);
        for (int i = 0; i < parts; ++i) {
            // A letter of its own in place of every fourth fragment, so that values taken from
            // different places seldom read the same.
            const unsigned pick = random() % (std::size(fragments) * 4 / 3);
            if (pick < std::size(fragments))
                html += fragments[pick];
            else
                html += QChar(u'a' + static_cast<char16_t>(random() % 26));
        }
        SCOPED_TRACE(html.toStdString());
        const auto [expected, pattern] = address_by_backtracking(html);
        // ASSERT stops at the first disagreement, so the trace shows just the page that caused it.
        ASSERT_EQ(find_icon_address(html), expected);
        ++outcomes[pattern];
    }
    // Each outcome is common enough that the comparison means something for it.
    for (const int count : outcomes) EXPECT_GT(count, 200);
}

// Pages as long as a page may be, made of tags that open and never match. A backtracking engine
// needs about an hour for the last; on the first it gives up part-way and finds nothing.
TEST(IconAddress, SearchesACraftedPageOfTheLongestLengthToItsEnd) {
    // The units contain only empty content="" and "og:image","" values, which the [^"]+ capture
    // cannot take, so no unit gives an address and the search must reach the tail.
    const struct {
        const char* name;
        QString unit;  // repeated to the longest page
        QString tail;
        std::optional<QString> address;
    } cases[] = {
        {"open meta tags, then a tag that matches", R"(<meta property="og:image" content="" )",
         R"(><meta property="og:image" content="https://i/end=w1">)", "https://i/end=s128"},
        {"open meta tags and empty data values, then a data value",
         R"(<meta property="og:image" content="" "og:image","" )", R"("og:image","https://i/data")",
         "https://i/data=s128"},
        {"open meta tags alone", R"(<meta property="og:image" )", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Integer division fills at most max_body characters with whole units, and the tail
        // follows. The max_body used is the default in IconConfig.
        const QString html = c.unit.repeated(IconConfig{}.max_body / c.unit.size()) + c.tail;
        EXPECT_EQ(find_icon_address(html), c.address);
    }
}

// decode_page drops each invalid UTF-8 sequence instead of putting in U+FFFD. A byte order mark
// stays as U+FEFF, and an encoded U+FFFD is valid text and stays.
TEST(IconStorePage, InvalidUtf8IsDroppedNotReplaced) {
    const struct {
        const char* name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"stray byte",
         "a\xff"
         "b",
         "ab"},
        {"lone continuation",
         "a\x80"
         "b",
         "ab"},
        {"sequence cut by a letter",
         "a\xe2\x82"
         "b",
         "ab"},
        {"sequence cut at the end", "ab\xf0\x9f\x98", "ab"},
        {"overlong slash",
         "a\xc0\xaf"
         "b",
         "ab"},
        {"encoded surrogate",
         "a\xed\xa0\x80"
         "b",
         "ab"},
        {"past U+10FFFF",
         "a\xf4\x90\x80\x80"
         "b",
         "ab"},
        {"a leading byte order mark is kept",
         "\xef\xbb\xbf"
         "a",
         u"\uFEFFa"_s},
        {"valid text stays", "\xe2\x82\xac \xf0\x9f\x98\x80 \xef\xbf\xbd",
         u"\u20ac \U0001F600 \uFFFD"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode_page(c.bytes), c.text);
    }
}

// The same fixture under its own name, for the placeholder tests.
class IconPlaceholder : public IconSource {};

// A WEBP picture stored as default.png decodes the same as icon_from_bytes on the same bytes, so
// the file name's extension does not decide the format.
TEST_F(IconPlaceholder, PresentDefaultPngIsReadWithoutARequestWhateverItsFormat) {
    const QImage picture = split(20, 20, qRgba(0, 200, 0, 255), qRgba(200, 0, 200, 255));
    write_file(placeholder_file(), encoded(picture, "WEBP"));
    EXPECT_EQ(make_placeholder(m_config), *icon_from_bytes(encoded(picture, "WEBP")));
    EXPECT_TRUE(requested_paths(m_server).isEmpty());
}

// The downloaded JPEG is stored unchanged rather than re-encoded. The second call reads the file,
// so the log holds one request.
TEST_F(IconPlaceholder, MissingDefaultPngIsDownloadedOnceAndKeptByteForByte) {
    const QByteArray body =
        encoded(split(20, 20, qRgba(9, 9, 9, 255), qRgba(250, 250, 250, 255)), "JPEG");
    m_server.route(DEFAULT_PATH, HttpRoute::ok(body));
    EXPECT_EQ(make_placeholder(m_config), *icon_from_bytes(body));
    EXPECT_EQ(read_file(placeholder_file()), body);
    make_placeholder(m_config);
    EXPECT_EQ(requested_paths(m_server), QStringList{DEFAULT_PATH});
}

// Each failure gives the flat square twice, writes no file and, for the local server, makes two
// requests, so a failed download is not remembered. The unreachable case's address is not
// m_server, so its count is not checked.
TEST_F(IconPlaceholder, FailedDownloadGivesTheFlatSquareWritesNothingAndIsTriedAgain) {
    const struct {
        const char* name = nullptr;
        HttpRoute route = {};
        QString url = {};  // empty: the server's default path
        qsizetype max_body = 0;
    } cases[] = {
        {.name = "not found", .route = HttpRoute::status_only(404)},
        {.name = "not a picture", .route = HttpRoute::ok("<html>maintenance</html>")},
        {.name = "past the bound",
         .route = HttpRoute::ok(encoded(APP_PICTURE, "PNG")),
         .max_body = 64},
        {.name = "too wide a picture", .route = HttpRoute::ok(too_wide_png())},
        {.name = "unreachable", .route = {}, .url = "https://127.0.0.1:9/default.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again each pass; for the unreachable case the route is unused because default_url
        // points elsewhere.
        m_server.route(DEFAULT_PATH, c.route);
        IconConfig failing = m_config;
        if (!c.url.isEmpty()) failing.default_url = c.url;
        if (c.max_body) failing.max_body = c.max_body;
        const qsizetype before = requested_paths(m_server).size();
        EXPECT_EQ(make_placeholder(failing), flat_placeholder());
        EXPECT_EQ(make_placeholder(failing), flat_placeholder());
        EXPECT_FALSE(QFileInfo::exists(placeholder_file()));
        if (c.url.isEmpty()) {
            EXPECT_EQ(requested_paths(m_server).size(), before + 2);
        }
    }
}

// The window waits for this download on the UI thread: a stall ends at the wait's limit and a
// trickle at the deadline.
TEST_F(IconPlaceholder, AStalledOrTricklingDownloadEndsAtItsLimitAndWritesNothing) {
    using namespace std::chrono_literals;
    // A 2 s deadline against the 1 s wait limit from SetUp, so a stall must end by the limit and a
    // trickle by the deadline.
    m_config.placeholder_deadline = 2s;
    const QByteArray picture = encoded(APP_PICTURE, "PNG");
    const struct {
        const char* name;
        HttpRoute route;
        std::chrono::milliseconds limit;
    } cases[] = {
        {"half then silence", HttpRoute::ok(picture, HttpRoute::Mode::slow),
         m_config.placeholder_timeout},
        {"trickle", HttpRoute::trickle(picture, 2, 300ms), m_config.placeholder_deadline},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_server.route(DEFAULT_PATH, c.route);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(make_placeholder(m_config), flat_placeholder());
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2 * c.limit);
        EXPECT_FALSE(QFileInfo::exists(placeholder_file()));
    }
}

// A present but undecodable default.png gives the flat square and keeps its bytes; no download is
// tried, even though the server would serve a good PNG.
TEST_F(IconPlaceholder, DefaultPngThatDoesNotDecodeGivesTheFlatSquareAndStays) {
    m_server.route(DEFAULT_PATH, HttpRoute::ok(encoded(APP_PICTURE, "PNG")));
    for (const QByteArray& content : {QByteArray("half a picture"), too_wide_png()}) {
        write_file(placeholder_file(), content);
        EXPECT_EQ(make_placeholder(m_config), flat_placeholder());
        EXPECT_EQ(read_file(placeholder_file()), content);
    }
    EXPECT_TRUE(requested_paths(m_server).isEmpty());
}

// A fixture for load_icons, whose deliveries run on other threads and report into a shared Seen.
class IconThread : public IconSource {
  protected:
    // What the look-ups' deliveries share with the test; held by the deliveries too, since
    // their threads end after the test has seen the last one.
    struct Seen {
        std::mutex mutex;
        std::condition_variable changed;
        QList<int> started;  // rows whose delivery began, in that order
        QSet<int> released;  // rows whose delivery may end
        // inside is the number of deliveries running now, most is the highest inside has reached,
        // and delivered counts finished deliveries.
        int inside = 0, most = 0, delivered = 0;
    };

    // Waits until `done` holds of `seen`, under its lock; false after `limit`.
    static bool wait_for(Seen& seen, const std::function<bool()>& done,
                         std::chrono::milliseconds limit = std::chrono::seconds(30)) {
        std::unique_lock lock(seen.mutex);
        // The predicate's last value is returned, so false means `limit` passed with `done` still
        // false.
        return seen.changed.wait_for(lock, limit, done);
    }

    // Rows com.row0… whose icons are all cached.
    QStringList cached_rows(int rows) {
        QStringList packages;
        for (int i = 0; i < rows; ++i) {
            packages << u"com.row%1"_s.arg(i);
            // Every row's cache file holds APP_PICTURE as PNG, so each look-up needs no request.
            write_file(cached_icon_file(packages.last()), encoded(APP_PICTURE, "PNG"));
        }
        return packages;
    }
};

// Even rows come from the cache, and odd rows get the placeholder after their page's one-second
// wait. most must reach 5 and never pass it: if fewer than five could run together, the first
// deliveries would wait 30 s and most would stay below 5.
TEST_F(IconThread, AtMostFiveOfTwelveRowsAreLookedUpAtOnceAndAllAreDelivered) {
    constexpr int ROWS = 12;
    const QImage placeholder = put_default_png();
    auto seen = std::make_shared<Seen>();
    QList<IconRequest> requests;
    for (int i = 0; i < ROWS; ++i) {
        const QString package = u"com.row%1"_s.arg(i);
        // Even rows come from the cache; odd rows wait on a page that stalls until the time-out.
        // The stalled page sends no byte of its body, so the stall shows after one time-out.
        if (i % 2 == 0) {
            write_file(cached_icon_file(package), encoded(APP_PICTURE, "PNG"));
        } else {
            m_server.route(store_page_path(package), HttpRoute::ok("x", HttpRoute::Mode::slow));
        }
        // The first deliveries wait until five are inside at once; after that each delivery
        // lingers a little, so a look-up that let another start before its delivery ended would
        // put a sixth inside.
        requests.append({package, [seen, placeholder](const QImage& image) {
                             std::unique_lock lock(seen->mutex);
                             // Cached rows give the app icon, and stalled rows the placeholder
                             // from default.png.
                             EXPECT_TRUE(image == to_icon(APP_PICTURE) || image == placeholder);
                             seen->most = std::max(seen->most, ++seen->inside);
                             seen->changed.notify_all();
                             // The wait releases the lock, so other deliveries can enter and raise
                             // inside.
                             seen->changed.wait_for(lock, std::chrono::seconds(30),
                                                    [&] { return seen->most >= 5; });
                             lock.unlock();
                             // The sleep is outside the lock, so other deliveries can update the
                             // counts meanwhile.
                             std::this_thread::sleep_for(std::chrono::milliseconds(200));
                             lock.lock();
                             --seen->inside;
                             ++seen->delivered;
                             seen->changed.notify_all();
                         }});
    }
    load_icons(m_config, requests);
    // All 12 deliveries must finish within 30 s.
    ASSERT_TRUE(wait_for(*seen, [&] { return seen->delivered == ROWS; }));
    EXPECT_EQ(seen->most, 5);
}

// Each delivery records its row, then blocks until the test releases it, so a held row keeps its
// slot.
TEST_F(IconThread, RowsStartInTheirOrderEachWhenOneOfTheFiveBeforeItEnds) {
    constexpr int ROWS = 12;
    auto seen = std::make_shared<Seen>();
    QList<IconRequest> requests;
    int row = 0;
    for (const QString& package : cached_rows(ROWS)) {
        // row is captured by value, so each delivery knows the index it had when appended.
        requests.append({package, [seen, row](const QImage&) {
                             std::unique_lock lock(seen->mutex);
                             seen->started << row;
                             seen->changed.notify_all();
                             // An unbounded wait; release_order names each of the 12 rows once, so
                             // no delivery is left blocked.
                             seen->changed.wait(lock, [&] { return seen->released.contains(row); });
                         }});
        ++row;
    }
    load_icons(m_config, requests);
    ASSERT_TRUE(wait_for(*seen, [&] { return seen->started.size() == 5; }));
    // Five are held, and no sixth starts while they are.
    EXPECT_FALSE(wait_for(
        *seen, [&] { return seen->started.size() > 5; }, std::chrono::milliseconds(300)));
    {
        std::unique_lock lock(seen->mutex);
        // The five held rows may start in any order among themselves, so they are compared once
        // sorted.
        QList<int> first = seen->started;
        std::sort(first.begin(), first.end());
        EXPECT_EQ(first, (QList<int>{0, 1, 2, 3, 4}));
    }
    // Ending any of the held rows lets exactly the next row in order start.
    const int release_order[] = {3, 0, 4, 5, 1, 2, 7, 6, 8, 9, 10, 11};
    // Releases 3, 0 and 4 start rows 5, 6 and 7. Releasing 5 is allowed because row 5 started on
    // the first step, and it starts row 8. Once next reaches 12, the later releases only let held
    // deliveries finish.
    for (int next = 5, i = 0; i < ROWS; ++i) {
        {
            std::unique_lock lock(seen->mutex);
            seen->released << release_order[i];
            seen->changed.notify_all();
        }
        if (next == ROWS) continue;
        ASSERT_TRUE(wait_for(*seen, [&] { return seen->started.size() == next + 1; }));
        std::unique_lock lock(seen->mutex);
        EXPECT_EQ(seen->started.last(), next);
        ++next;
    }
    EXPECT_EQ(seen->started.size(), ROWS);
}

// A refused name's delivery would push -1, so started must stay empty: a look-up that ends in
// nothing delivers nothing. Each cached row's delivery counts, then throws, and all must still be
// counted.
TEST_F(IconThread, AThrowingDeliveryEndsOnlyItsRowAndNothingIsDeliveredForNothing) {
    auto seen = std::make_shared<Seen>();
    // A name that gets no look-up, first, so it has long been taken when the last row is done.
    QList<IconRequest> requests{{"not a package", [seen](const QImage&) {
                                     const std::lock_guard lock(seen->mutex);
                                     seen->started << -1;
                                 }}};
    // More rows than threads, so every thread meets a throw and must go on to its next row.
    for (const QString& package : cached_rows(ICON_THREADS * 2))
        requests.append({package, [seen](const QImage& image) {
                             {
                                 const std::lock_guard lock(seen->mutex);
                                 EXPECT_EQ(image, to_icon(APP_PICTURE));
                                 ++seen->delivered;
                                 seen->changed.notify_all();
                             }
                             // The throw comes after the locked block ends, so the mutex is
                             // already unlocked when the exception leaves.
                             throw std::runtime_error("the row is gone");
                         }});
    load_icons(m_config, requests);
    ASSERT_TRUE(wait_for(*seen, [&] { return seen->delivered == ICON_THREADS * 2; }));
    // Gives a late delivery for the refused name time to record -1 before started is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::lock_guard lock(seen->mutex);
    EXPECT_TRUE(seen->started.isEmpty());
}

}  // namespace
