/*
 * Runs a Python server script as a child process for download tests and configures it only through
 * files in a temporary folder. Unless plain HTTP is asked for, the constructor first uses openssl
 * to make two CAs and one leaf certificate signed by ca. It then writes routes.json, starts the
 * script and reads the port from its first output line. route() rewrites routes.json atomically
 * after each change; requests() reads requests.jsonl, one JSON object per request. The destructor
 * kills the process.
 */
#include "support/https_server.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

// One minute for each openssl run, for the server start and for the port line.
constexpr int WAIT_MS = 60000;

void run_openssl(const QString& dir, const QStringList& args) {
    QProcess p;
    p.setWorkingDirectory(dir);
    // Channels are merged so that openssl's error text ends up in the thrown message.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(FONWICK_OPENSSL), args);
    // A timeout, a crash or a non-zero exit each counts as a failure.
    if (!p.waitForFinished(WAIT_MS) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("openssl failed: " + p.readAll().toStdString());
}

QStringList new_key(const QString& key) {
    // A P-256 EC key written without a passphrase (-nodes).
    return {u"-newkey"_s, u"ec"_s, u"-pkeyopt"_s, u"ec_paramgen_curve:prime256v1"_s, u"-nodes"_s,
            u"-keyout"_s, key};
}

void make_ca(const QString& dir, const QString& name) {
    // Self-signed, valid for two days, and marked as a CA that may sign certificates and CRLs.
    run_openssl(
        dir, QStringList{u"req"_s, u"-x509"_s} + new_key(name + u".key"_s) +
                 QStringList{u"-out"_s, name + u".pem"_s, u"-days"_s, u"2"_s, u"-subj"_s,
                             u"/CN="_s + name, u"-addext"_s, u"basicConstraints=critical,CA:TRUE"_s,
                             u"-addext"_s, u"keyUsage=critical,keyCertSign,cRLSign"_s});
}

void make_leaf(const QString& dir, const QString& name, const QString& alt_names) {
    QFile ext(QDir(dir).filePath(name + u".ext"_s));
    if (!ext.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write cert extensions");
    ext.write((u"subjectAltName="_s + alt_names +
               u"\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n"_s)
                  .toLatin1());
    ext.close();
    // A request for a new leaf key, signed by ca below; -CAcreateserial makes the serial file on
    // first use.
    run_openssl(dir, QStringList{u"req"_s} + new_key(name + u".key"_s) +
                         QStringList{u"-out"_s, name + u".csr"_s, u"-subj"_s, u"/CN="_s + name});
    run_openssl(dir, {u"x509"_s, u"-req"_s, u"-in"_s, name + u".csr"_s, u"-CA"_s, u"ca.pem"_s,
                      u"-CAkey"_s, u"ca.key"_s, u"-CAcreateserial"_s, u"-out"_s, name + u".pem"_s,
                      u"-days"_s, u"2"_s, u"-extfile"_s, name + u".ext"_s});
}

QString mode_name(HttpRoute::Mode mode) {
    switch (mode) {
        case HttpRoute::Mode::slow:
            return u"slow"_s;
        case HttpRoute::Mode::cut:
            return u"cut"_s;
        case HttpRoute::Mode::trickle:
            return u"trickle"_s;
        case HttpRoute::Mode::delayed:
            return u"delayed"_s;
        case HttpRoute::Mode::normal:
            break;
    }
    // normal, and any value outside the enum, map to "normal".
    return u"normal"_s;
}

}  // namespace

HttpsServer::HttpsServer(Cert cert) : m_plain(cert == Cert::none) {
    if (!m_dir.isValid()) throw std::runtime_error("no temporary folder for the server");
    const QString d = m_dir.path();
    QStringList args{QStringLiteral(FONWICK_HTTPS_SERVER_SCRIPT), u"--dir"_s, d};
    if (m_plain) {
        args << u"--plain"_s;
    } else {
        make_ca(d, u"ca"_s);
        // other_ca is made but signs nothing here; other_ca_file() hands it out.
        make_ca(d, u"other_ca"_s);
        const QString leaf = cert == Cert::local ? u"local"_s : u"other"_s;
        make_leaf(d, leaf,
                  cert == Cert::local ? u"IP:127.0.0.1,DNS:localhost"_s : u"DNS:other.example"_s);
        args << u"--cert"_s << QDir(d).filePath(leaf + u".pem"_s) << u"--key"_s
             << QDir(d).filePath(leaf + u".key"_s);
    }
    // Routes are written before the script starts, so routes.json already exists when it runs.
    write_routes();

    // Standard error goes to the test's own output, while standard output stays readable for the
    // port line.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(FONWICK_PYTHON), args);
    if (!m_process.waitForStarted(WAIT_MS)) throw std::runtime_error("the server did not start");
    // Waits until a whole line has arrived, since the port may come in several reads.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(WAIT_MS))
            throw std::runtime_error("the server gave no port");
    }
    const QByteArray line = m_process.readLine().trimmed();
    if (!line.startsWith("PORT ")) throw std::runtime_error("the server gave no port");
    // E.g. "PORT 43125" gives 43125; mid(5) drops the five characters of "PORT ".
    m_port = line.mid(5).toInt();
}

HttpsServer::~HttpsServer() {
    // Killed rather than asked to stop; the wait reaps it, and m_process is destroyed before
    // m_dir, so the folder goes after the process.
    m_process.kill();
    m_process.waitForFinished(WAIT_MS);
}

QString HttpsServer::url(const QString& path) const {
    return u"%1://127.0.0.1:%2%3"_s.arg(m_plain ? u"http"_s : u"https"_s).arg(m_port).arg(path);
}

QString HttpsServer::ca_file() const {
    return QDir(m_dir.path()).filePath(u"ca.pem"_s);
}

QString HttpsServer::other_ca_file() const {
    return QDir(m_dir.path()).filePath(u"other_ca.pem"_s);
}

void HttpsServer::route(const QString& path, const HttpRoute& route) {
    // A path routed twice has its route replaced in place, keeping its position.
    for (auto& entry : m_routes) {
        if (entry.first == path) {
            entry.second = route;
            write_routes();
            return;
        }
    }
    m_routes.append({path, route});
    write_routes();
}

void HttpsServer::write_routes() const {
    QJsonObject routes;
    for (const auto& [path, r] : m_routes) {
        QJsonObject o;
        // The body goes as Base64 for arbitrary bytes, the pause in whole milliseconds, and
        // location only when it is set.
        o.insert(u"status"_s, r.status);
        o.insert(u"body"_s, QString::fromLatin1(r.body.toBase64()));
        o.insert(u"mode"_s, mode_name(r.mode));
        o.insert(u"piece"_s, r.piece);
        o.insert(u"pause_ms"_s, static_cast<qint64>(r.pause.count()));
        if (!r.location.isEmpty()) o.insert(u"location"_s, r.location);
        routes.insert(path, o);
    }
    QSaveFile file(QDir(m_dir.path()).filePath(u"routes.json"_s));
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the routes");
    file.write(QJsonDocument(routes).toJson(QJsonDocument::Compact));
    if (!file.commit()) throw std::runtime_error("cannot write the routes");
}

QList<HttpRequest> HttpsServer::requests() const {
    QList<HttpRequest> list;
    QFile file(QDir(m_dir.path()).filePath(u"requests.jsonl"_s));
    if (!file.open(QIODevice::ReadOnly)) return list;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty()) continue;
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        HttpRequest r;
        r.path = o.value(u"path"_s).toString();
        for (const QJsonValue& h : o.value(u"headers"_s).toArray())
            r.headers.append({h.toArray().at(0).toString(), h.toArray().at(1).toString()});
        list << r;
    }
    return list;
}
