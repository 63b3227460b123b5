#include "platform/https_get.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string>

namespace {

constexpr const char* USER_AGENT = "Mozilla/5.0";
constexpr long MAX_REDIRECTS = 10;

struct BodySink {
    QByteArray body;
    qsizetype max_body = 0;
    bool too_long = false;
};

size_t append_body(char* data, size_t size, size_t count, void* sink_ptr) {
    auto* sink = static_cast<BodySink*>(sink_ptr);
    const auto n = static_cast<qsizetype>(size * count);
    if (sink->max_body > 0 && sink->body.size() + n > sink->max_body) {
        // Returning less than was handed in makes curl stop the transfer with a write error.
        sink->too_long = true;
        return 0;
    }
    sink->body.append(data, n);
    return size * count;
}

long seconds_at_least_one(std::chrono::milliseconds ms) {
    return std::max<long>(1, static_cast<long>((ms.count() + 999) / 1000));
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

}  // namespace

QByteArray https_get(const QString& url, const HttpsOptions& options) {
    static std::once_flag global_init;
    std::call_once(global_init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) throw HttpsError("the HTTPS client could not be set up");
    CURL* c = curl.get();

    const QByteArray url_bytes = url.toUtf8();
    const QByteArray ca_bytes = options.ca_file.toLocal8Bit();
    BodySink sink;
    sink.max_body = options.max_body;
    char error_text[CURL_ERROR_SIZE] = {};
    // curl adds "Accept: */*" by default; an empty value removes it, so only our agent is added.
    std::unique_ptr<curl_slist, SlistDeleter> headers(curl_slist_append(nullptr, "Accept:"));

    curl_easy_setopt(c, CURLOPT_URL, url_bytes.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.ca_file.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, ca_bytes.constData());
    curl_easy_setopt(c, CURLOPT_USERAGENT, USER_AGENT);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(options.connect_timeout.count()));
    // Less than one byte a second over the read time-out counts as a stalled answer.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, seconds_at_least_one(options.read_timeout));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, append_body);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error_text);

    const CURLcode code = curl_easy_perform(c);
    if (sink.too_long)
        throw HttpsError("the body is longer than " + std::to_string(options.max_body) + " bytes");
    if (code != CURLE_OK) {
        std::string text = curl_easy_strerror(code);
        if (error_text[0] != '\0') text += std::string(" (") + error_text + ")";
        throw HttpsError(text);
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) throw HttpsError("HTTP status " + std::to_string(status));
    return sink.body;
}
