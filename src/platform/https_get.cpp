#include "platform/https_get.h"

#include <curl/curl.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

namespace {

constexpr const char* USER_AGENT = "Mozilla/5.0";
constexpr long MAX_REDIRECTS = 10;

// Longest sleep of the transfer loop while no stall check is due; curl wakes it sooner for its
// own limits.
constexpr qint64 IDLE_POLL_MS = 1000;

// Idle clients kept for later requests: enough for the icon threads of two result windows.
constexpr size_t MAX_IDLE_CLIENTS = 10;

using Clock = std::chrono::steady_clock;

// What the callbacks of one request share: the body so far and when the last byte came.
struct Transfer {
    QByteArray body;
    qsizetype max_body = 0;
    bool too_long = false;
    std::chrono::milliseconds read_timeout{};
    bool connected = false;  // the stall clock runs from the first connection on
    Clock::time_point last_byte;
    bool stalled = false;

    // How long the loop may sleep before the stall check is due again.
    int wait_ms() const {
        if (!connected) return IDLE_POLL_MS;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            last_byte + read_timeout - Clock::now());
        return static_cast<int>(std::clamp<qint64>(left.count() + 1, 1, IDLE_POLL_MS));
    }
};

size_t append_body(char* data, size_t size, size_t count, void* transfer_ptr) {
    auto* t = static_cast<Transfer*>(transfer_ptr);
    t->last_byte = Clock::now();
    const auto n = static_cast<qsizetype>(size * count);
    if (t->max_body > 0 && t->body.size() + n > t->max_body) {
        // Returning less than was handed in makes curl stop the transfer with a write error.
        t->too_long = true;
        return 0;
    }
    t->body.append(data, n);
    return size * count;
}

size_t note_header(char*, size_t size, size_t count, void* transfer_ptr) {
    static_cast<Transfer*>(transfer_ptr)->last_byte = Clock::now();
    return size * count;
}

// Called once a connection stands (new or reused), before the request goes out. A redirect's
// new connection is timed from the last byte of the answer before; its connect limit is the
// same length in every caller.
int note_connected(void* transfer_ptr, char*, char*, int, int) {
    auto* t = static_cast<Transfer*>(transfer_ptr);
    t->connected = true;
    t->last_byte = Clock::now();
    return CURL_PREREQFUNC_OK;
}

// curl's own low-speed check averages over whole seconds and notices a stall late; this one
// ends the transfer as soon as no byte came for the read time-out.
int check_stall(void* transfer_ptr, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(transfer_ptr);
    if (t->connected && Clock::now() - t->last_byte >= t->read_timeout) {
        t->stalled = true;
        return 1;
    }
    return 0;
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct MultiDeleter {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// An easy handle and the multi handle that runs it. The multi handle keeps the connections its
// transfers left open, so a later request to the same host skips the TLS handshake and the
// reading of the CA file, which every new connection does anew (curl's own cache of the store
// has no effect in the curl of Debian 12); threads that each read it at once spent most of their
// time in OpenSSL's locks.
struct Client {
    std::unique_ptr<CURLM, MultiDeleter> multi{curl_multi_init()};
    std::unique_ptr<CURL, CurlDeleter> easy{curl_easy_init()};
};

// Clients between requests, shared by every thread; each serves one request at a time. They are
// kept by CA file: a connection verified against one set of roots never serves a request that
// trusts another.
class ClientPool {
  public:
    std::unique_ptr<Client> take(const QString& ca_file) {
        {
            const std::lock_guard lock(m_mutex);
            for (auto it = m_idle.rbegin(); it != m_idle.rend(); ++it) {
                if (it->ca_file != ca_file) continue;
                std::unique_ptr<Client> client = std::move(it->client);
                m_idle.erase(std::next(it).base());
                return client;
            }
        }
        auto client = std::make_unique<Client>();
        if (!client->multi || !client->easy)
            throw HttpsError("the HTTPS client could not be set up");
        return client;
    }

    void give_back(const QString& ca_file, std::unique_ptr<Client> client) {
        // Nothing of the request that ended stays set: its buffers are gone.
        curl_easy_reset(client->easy.get());
        std::unique_ptr<Client> oldest;
        {
            const std::lock_guard lock(m_mutex);
            m_idle.push_back({ca_file, std::move(client)});
            if (m_idle.size() <= MAX_IDLE_CLIENTS) return;
            oldest = std::move(m_idle.front().client);
            m_idle.pop_front();
        }
        // Its connections close here, outside the lock.
    }

  private:
    struct Idle {
        QString ca_file;
        std::unique_ptr<Client> client;
    };
    std::mutex m_mutex;
    std::deque<Idle> m_idle;
};

// Never destroyed: a detached worker may still be inside a request when the process ends.
ClientPool& client_pool() {
    static ClientPool* pool = new ClientPool;
    return *pool;
}

// A client taken from the pool for one request and given back at its end, whatever the end.
class Lease {
  public:
    explicit Lease(const QString& ca_file)
        : m_ca_file(ca_file), m_client(client_pool().take(ca_file)) {}
    ~Lease() { client_pool().give_back(m_ca_file, std::move(m_client)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    CURLM* multi() const { return m_client->multi.get(); }
    CURL* easy() const { return m_client->easy.get(); }

  private:
    QString m_ca_file;
    std::unique_ptr<Client> m_client;
};

// Runs the transfer of `easy` to its end. The loop wakes when the stall check is due, so a
// stall is noticed at its limit, not at curl's next idle wake-up a second later.
CURLcode perform(CURLM* multi, CURL* easy, const Transfer& t) {
    if (curl_multi_add_handle(multi, easy) != CURLM_OK)
        throw HttpsError("the HTTPS client could not be set up");
    int running = 1;
    CURLMcode status = CURLM_OK;
    while (status == CURLM_OK) {
        status = curl_multi_perform(multi, &running);
        if (status != CURLM_OK || running == 0) break;
        status = curl_multi_poll(multi, nullptr, 0, t.wait_ms(), nullptr);
    }
    CURLcode code = CURLE_OK;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE) code = message->data.result;
    }
    curl_multi_remove_handle(multi, easy);
    if (status != CURLM_OK) throw HttpsError(curl_multi_strerror(status));
    return code;
}

}  // namespace

QByteArray https_get(const QString& url, const HttpsOptions& options) {
    static std::once_flag global_init;
    std::call_once(global_init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    const Lease client(options.ca_file);
    CURL* c = client.easy();

    const QByteArray url_bytes = url.toUtf8();
    const QByteArray ca_bytes = options.ca_file.toLocal8Bit();
    Transfer transfer;
    transfer.max_body = options.max_body;
    transfer.read_timeout = options.read_timeout;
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
    if (options.deadline)
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(options.deadline->count()));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, append_body);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, note_header);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_PREREQFUNCTION, note_connected);
    curl_easy_setopt(c, CURLOPT_PREREQDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, check_stall);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error_text);

    const CURLcode code = perform(client.multi(), c, transfer);
    if (transfer.too_long)
        throw HttpsError("the body is longer than " + std::to_string(options.max_body) + " bytes");
    if (transfer.stalled)
        throw HttpsError(std::string(curl_easy_strerror(CURLE_OPERATION_TIMEDOUT)) +
                         " (nothing received for " + std::to_string(options.read_timeout.count()) +
                         " milliseconds)");
    if (code != CURLE_OK) {
        std::string text = curl_easy_strerror(code);
        if (error_text[0] != '\0') text += std::string(" (") + error_text + ")";
        throw HttpsError(text);
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) throw HttpsError("HTTP status " + std::to_string(status));
    return transfer.body;
}
