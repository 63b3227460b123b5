// A local HTTPS server for download tests, with a CA and certificates made for this test alone.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

struct HttpRoute {
    enum class Mode {
        normal,
        slow,     // half the body, then silence
        cut,      // the whole length announced, half the body sent, then the connection closed
        trickle,  // the body `piece` bytes at a time, each after `pause`
        delayed,  // the whole answer after `pause`
    };
    int status = 200;
    QByteArray body;
    Mode mode = Mode::normal;
    QString location;  // sent as Location when set
    int piece = 0;
    std::chrono::milliseconds pause{0};

    static HttpRoute ok(const QByteArray& body, Mode mode = Mode::normal) {
        return {200, body, mode, {}};
    }
    static HttpRoute status_only(int status) { return {status, "status page", Mode::normal, {}}; }
    static HttpRoute redirect(const QString& to) { return {302, {}, Mode::normal, to}; }
    static HttpRoute trickle(const QByteArray& body, int piece, std::chrono::milliseconds pause) {
        return {200, body, Mode::trickle, {}, piece, pause};
    }
    static HttpRoute delayed(const QByteArray& body, std::chrono::milliseconds pause) {
        return {200, body, Mode::delayed, {}, 0, pause};
    }
};

struct HttpRequest {
    QString path;
    QList<QPair<QString, QString>> headers;
};

class HttpsServer {
  public:
    // Which certificate the server shows: one for 127.0.0.1 and localhost, or one for another
    // host name only, both signed by ca_file(); or none: plain HTTP, for tests that must see
    // that nothing reaches it.
    enum class Cert { local, other_host, none };

    explicit HttpsServer(Cert cert = Cert::local);
    ~HttpsServer();
    HttpsServer(const HttpsServer&) = delete;
    HttpsServer& operator=(const HttpsServer&) = delete;

    // https://127.0.0.1:<port> (http:// for Cert::none) followed by `path`.
    QString url(const QString& path) const;
    // The CA that signed the server's certificates, and one that signed nothing of it.
    QString ca_file() const;
    QString other_ca_file() const;

    void route(const QString& path, const HttpRoute& route);
    QList<HttpRequest> requests() const;

  private:
    void write_routes() const;

    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    bool m_plain = false;
    QList<QPair<QString, HttpRoute>> m_routes;
};
