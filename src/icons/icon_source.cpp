#include "icons/icon_source.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>

#include "icons/image_pipeline.h"
#include "platform/https_get.h"
#include "platform/save_file.h"
#include "platform/worker.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString DEFAULT_FILE = u"default.png"_s;
const QString CACHE_FOLDER = u"icons"_s;
const QString DETAILS_PATH = u"/store/apps/details?id="_s;
const QString DETAILS_LANGUAGE = u"&hl=en"_s;
const QString SIZE_SUFFIX = u"=s128"_s;

HttpsOptions options_for(const IconConfig& config, std::chrono::milliseconds timeout,
                         std::chrono::milliseconds deadline) {
    HttpsOptions o;
    o.ca_file = config.ca_file;
    o.connect_timeout = timeout;
    o.read_timeout = timeout;
    o.deadline = deadline;
    o.max_body = config.max_body;
    return o;
}

QByteArray png_of(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "PNG") ? png : QByteArray();
}

bool is_https_address(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && url.scheme() == u"https"_s && !url.host().isEmpty();
}

// Length of the well-formed UTF-8 sequence at `p` (at most `left` bytes), or 0 when there is none;
// overlong forms, surrogates and values past U+10FFFF are not well formed.
int utf8_sequence_length(const unsigned char* p, qsizetype left) {
    const unsigned char b = p[0];
    if (b < 0x80) return 1;
    int length = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (left < length || p[1] < lo || p[1] > hi) return 0;
    for (int i = 2; i < length; ++i) {
        if (p[i] < 0x80 || p[i] > 0xBF) return 0;
    }
    return length;
}

// The two patterns of a store page, <meta[^>]+property="og:image"[^>]+content="([^"]+)" and
// "og:image","([^"]+)", matched as a backtracking engine would (leftmost match, greedy `+`) but
// in time linear in the page: such an engine is quadratic on a page of many open meta tags.
constexpr QStringView META_START = u"<meta";
constexpr QStringView PROPERTY = u"property=\"og:image\"";
constexpr QStringView CONTENT = u"content=\"";
constexpr QStringView DATA_KEY = u"\"og:image\",\"";

// Whether ([^"]+)" matches at `start`: a first character that is no quote, and a quote after
// it. `last_quote` is the page's last quote, so a failed try scans nothing.
bool value_starts_at(QStringView html, qsizetype start, qsizetype last_quote) {
    return start < last_quote && html[start] != u'"';
}

// Where group 1 of the meta pattern starts, or -1. For a `<meta`, both [^>]+ stay before the
// first `>` after it, and the engine picks the last content value of that stretch that follows
// a property attribute (the earliest property leaves most room). A later `<meta` of the same
// stretch finds its property no earlier, so it fails where the first did: each stretch is
// looked at once.
qsizetype meta_content(QStringView html, qsizetype last_quote) {
    for (qsizetype from = 0; from < html.size();) {
        const qsizetype tag = html.indexOf(META_START, from);
        if (tag < 0) return -1;
        qsizetype end = html.indexOf(u'>', tag + META_START.size());
        if (end < 0) end = html.size();
        from = end + 1;
        // Each [^>]+ takes at least one character before the literal that follows it.
        const qsizetype after_tag = tag + META_START.size() + 1;
        if (after_tag > end) continue;
        const qsizetype property = html.sliced(after_tag, end - after_tag).indexOf(PROPERTY);
        if (property < 0) continue;
        const qsizetype after_property = after_tag + property + PROPERTY.size() + 1;
        if (after_property > end) continue;
        const QStringView stretch = html.sliced(after_property, end - after_property);
        qsizetype last = -1;
        for (qsizetype at = stretch.indexOf(CONTENT); at >= 0;
             at = stretch.indexOf(CONTENT, at + 1)) {
            const qsizetype value = after_property + at + CONTENT.size();
            if (value_starts_at(html, value, last_quote)) last = value;
        }
        if (last >= 0) return last;
    }
    return -1;
}

// Where group 1 of the page-data pattern starts, or -1: after the first "og:image"," that is
// followed by a quoted value.
qsizetype data_value(QStringView html, qsizetype last_quote) {
    for (qsizetype at = html.indexOf(DATA_KEY); at >= 0; at = html.indexOf(DATA_KEY, at + 1)) {
        const qsizetype value = at + DATA_KEY.size();
        if (value_starts_at(html, value, last_quote)) return value;
    }
    return -1;
}

}  // namespace

QImage make_placeholder(const IconConfig& config) {
    const QString path = QDir(config.app_dir).filePath(DEFAULT_FILE);
    if (QFileInfo::exists(path)) return icon_from_file(path).value_or(flat_placeholder());
    try {
        const QByteArray body =
            https_get(config.default_url,
                      options_for(config, config.placeholder_timeout, config.placeholder_deadline));
        // Only a picture is kept: a stored file that does not decode would never be fetched again.
        const std::optional<QImage> icon = icon_from_bytes(body);
        if (icon && !save_file_atomically(path, body).has_value()) return *icon;
    } catch (const std::exception&) {
        // No connection, a refused certificate, an error status or a broken body: flat for now,
        // and the next call tries again.
    }
    return flat_placeholder();
}

std::optional<QString> find_icon_address(const QString& html) {
    const qsizetype last_quote = html.lastIndexOf(u'"');
    qsizetype start = meta_content(html, last_quote);
    if (start < 0) start = data_value(html, last_quote);
    if (start < 0) return std::nullopt;
    const QStringView address = QStringView(html).sliced(start, html.indexOf(u'"', start) - start);
    const qsizetype equals = address.indexOf(u'=');
    return (equals < 0 ? address : address.left(equals)).toString() + SIZE_SUFFIX;
}

QString decode_page(const QByteArray& body) {
    QByteArray clean;
    clean.reserve(body.size());
    const auto* p = reinterpret_cast<const unsigned char*>(body.constData());
    const qsizetype size = body.size();
    for (qsizetype i = 0; i < size;) {
        const int length = utf8_sequence_length(p + i, size - i);
        if (length == 0) {
            // Dropping one byte at a time drops a broken sequence whole: its later bytes are
            // continuation bytes, which never start a sequence.
            ++i;
            continue;
        }
        clean.append(body.constData() + i, length);
        i += length;
    }
    // A leading byte order mark is text like any other here, not a marker to strip.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(clean);
}

bool is_plain_package_name(const QString& package) {
    if (package.isEmpty()) return false;
    for (const QChar c : package) {
        const char16_t u = c.unicode();
        const bool plain = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                           (u >= u'0' && u <= u'9') || u == u'_' || u == u'.';
        if (!plain) return false;
    }
    return true;
}

IconLookup get_app_icon(const IconConfig& config, const QString& package) {
    if (!is_plain_package_name(package) || !config.data_dir) return {};
    const QString cache_dir = QDir(*config.data_dir).filePath(CACHE_FOLDER);
    if (!QDir().mkpath(cache_dir)) return {};
    const QString cached = QDir(cache_dir).filePath(package + u".png"_s);
    if (QFileInfo::exists(cached)) {
        // A file that does not decode counts as absent; a successful fetch replaces it.
        if (std::optional<QImage> icon = icon_from_file(cached))
            return {IconLookup::Kind::icon, *icon};
    }

    std::optional<QImage> icon;
    try {
        const QString page_url = config.store_url + DETAILS_PATH + package + DETAILS_LANGUAGE;
        const QString html = decode_page(
            https_get(page_url, options_for(config, config.page_timeout, config.page_deadline)));
        const std::optional<QString> address = find_icon_address(html);
        if (!address) return {};
        if (is_https_address(*address)) {
            icon = icon_from_bytes(https_get(
                *address, options_for(config, config.image_timeout, config.image_deadline)));
        }
    } catch (const HttpsError&) {
        // Whichever request failed, the fetch has ended; the row gets a new placeholder.
    }
    if (!icon) return {IconLookup::Kind::new_placeholder, make_placeholder(config)};
    const QByteArray png = png_of(*icon);
    if (png.isEmpty() || save_file_atomically(cached, png).has_value())
        return {IconLookup::Kind::new_placeholder, make_placeholder(config)};
    return {IconLookup::Kind::icon, *icon};
}

namespace {

// The rows of one list that no look-up has taken yet, shared by the list's look-up threads.
class IconQueue {
  public:
    IconQueue(const IconConfig& config, QList<IconRequest> rows)
        : m_config(config), m_rows(std::move(rows)) {}

    const IconConfig& config() const { return m_config; }
    qsizetype size() const { return m_rows.size(); }

    // The next row in order, or nothing when every row has been taken.
    std::optional<IconRequest> take() {
        const std::lock_guard lock(m_mutex);
        if (m_next == m_rows.size()) return std::nullopt;
        return std::exchange(m_rows[m_next++], {});
    }

  private:
    const IconConfig m_config;
    std::mutex m_mutex;
    QList<IconRequest> m_rows;
    qsizetype m_next = 0;
};

void load_icon(const IconConfig& config, const IconRequest& row) {
    try {
        const IconLookup lookup = get_app_icon(config, row.package);
        if (lookup.kind != IconLookup::Kind::nothing) row.deliver(lookup.image);
    } catch (const std::exception&) {
        // A look-up has nobody to report to; the row keeps its placeholder.
    }
}

}  // namespace

void load_icons(const IconConfig& config, QList<IconRequest> rows) {
    if (rows.isEmpty()) return;
    auto queue = std::make_shared<IconQueue>(config, std::move(rows));
    const qsizetype threads = std::min<qsizetype>(ICON_THREADS, queue->size());
    for (qsizetype i = 0; i < threads; ++i) {
        start_worker(
            [queue] {
                while (const std::optional<IconRequest> row = queue->take())
                    load_icon(queue->config(), *row);
            },
            // Nobody to report to; should this thread stop, the others take the rows left.
            [](const QString&) {});
    }
}
