#include "support/https_server.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <stdexcept>

namespace {

constexpr int WAIT_MS = 60000;

void run_openssl(const QString& dir, const QStringList& args) {
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(FONWICK_OPENSSL), args);
    if (!p.waitForFinished(WAIT_MS) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("openssl failed: " + p.readAll().toStdString());
}

QStringList new_key(const QString& key) {
    return {QStringLiteral("-newkey"),
            QStringLiteral("ec"),
            QStringLiteral("-pkeyopt"),
            QStringLiteral("ec_paramgen_curve:prime256v1"),
            QStringLiteral("-nodes"),
            QStringLiteral("-keyout"),
            key};
}

void make_ca(const QString& dir, const QString& name) {
    run_openssl(dir, QStringList{QStringLiteral("req"), QStringLiteral("-x509")} +
                         new_key(name + ".key") +
                         QStringList{QStringLiteral("-out"), name + ".pem", QStringLiteral("-days"),
                                     QStringLiteral("2"), QStringLiteral("-subj"), "/CN=" + name,
                                     QStringLiteral("-addext"),
                                     QStringLiteral("basicConstraints=critical,CA:TRUE"),
                                     QStringLiteral("-addext"),
                                     QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
}

void make_leaf(const QString& dir, const QString& name, const QString& alt_names) {
    QFile ext(QDir(dir).filePath(name + ".ext"));
    if (!ext.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write cert extensions");
    ext.write(("subjectAltName=" + alt_names +
               "\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n")
                  .toLatin1());
    ext.close();
    run_openssl(dir, QStringList{QStringLiteral("req")} + new_key(name + ".key") +
                         QStringList{QStringLiteral("-out"), name + ".csr", QStringLiteral("-subj"),
                                     "/CN=" + name});
    run_openssl(
        dir, {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), name + ".csr",
              QStringLiteral("-CA"), QStringLiteral("ca.pem"), QStringLiteral("-CAkey"),
              QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"), QStringLiteral("-out"),
              name + ".pem", QStringLiteral("-days"), QStringLiteral("2"),
              QStringLiteral("-extfile"), name + ".ext"});
}

QString mode_name(HttpRoute::Mode mode) {
    switch (mode) {
        case HttpRoute::Mode::slow:
            return QStringLiteral("slow");
        case HttpRoute::Mode::cut:
            return QStringLiteral("cut");
        case HttpRoute::Mode::trickle:
            return QStringLiteral("trickle");
        case HttpRoute::Mode::delayed:
            return QStringLiteral("delayed");
        case HttpRoute::Mode::normal:
            break;
    }
    return QStringLiteral("normal");
}

}  // namespace

HttpsServer::HttpsServer(Cert cert) : plain_(cert == Cert::none) {
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder for the server");
    const QString d = dir_.path();
    QStringList args{QStringLiteral(FONWICK_HTTPS_SERVER_SCRIPT), QStringLiteral("--dir"), d};
    if (plain_) {
        args << QStringLiteral("--plain");
    } else {
        make_ca(d, QStringLiteral("ca"));
        make_ca(d, QStringLiteral("other_ca"));
        const QString leaf =
            cert == Cert::local ? QStringLiteral("local") : QStringLiteral("other");
        make_leaf(d, leaf,
                  cert == Cert::local ? QStringLiteral("IP:127.0.0.1,DNS:localhost")
                                      : QStringLiteral("DNS:other.example"));
        args << QStringLiteral("--cert") << QDir(d).filePath(leaf + ".pem")
             << QStringLiteral("--key") << QDir(d).filePath(leaf + ".key");
    }
    write_routes();

    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(FONWICK_PYTHON), args);
    if (!process_.waitForStarted(WAIT_MS)) throw std::runtime_error("the server did not start");
    while (!process_.canReadLine()) {
        if (!process_.waitForReadyRead(WAIT_MS))
            throw std::runtime_error("the server gave no port");
    }
    const QByteArray line = process_.readLine().trimmed();
    if (!line.startsWith("PORT ")) throw std::runtime_error("the server gave no port");
    port_ = line.mid(5).toInt();
}

HttpsServer::~HttpsServer() {
    process_.kill();
    process_.waitForFinished(WAIT_MS);
}

QString HttpsServer::url(const QString& path) const {
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(plain_ ? QStringLiteral("http") : QStringLiteral("https"))
        .arg(port_)
        .arg(path);
}

QString HttpsServer::ca_file() const {
    return QDir(dir_.path()).filePath(QStringLiteral("ca.pem"));
}

QString HttpsServer::other_ca_file() const {
    return QDir(dir_.path()).filePath(QStringLiteral("other_ca.pem"));
}

void HttpsServer::route(const QString& path, const HttpRoute& route) {
    for (auto& entry : routes_) {
        if (entry.first == path) {
            entry.second = route;
            write_routes();
            return;
        }
    }
    routes_.append({path, route});
    write_routes();
}

void HttpsServer::write_routes() const {
    QJsonObject routes;
    for (const auto& [path, r] : routes_) {
        QJsonObject o;
        o.insert(QStringLiteral("status"), r.status);
        o.insert(QStringLiteral("body"), QString::fromLatin1(r.body.toBase64()));
        o.insert(QStringLiteral("mode"), mode_name(r.mode));
        o.insert(QStringLiteral("piece"), r.piece);
        o.insert(QStringLiteral("pause_ms"), static_cast<qint64>(r.pause.count()));
        if (!r.location.isEmpty()) o.insert(QStringLiteral("location"), r.location);
        routes.insert(path, o);
    }
    QSaveFile file(QDir(dir_.path()).filePath(QStringLiteral("routes.json")));
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the routes");
    file.write(QJsonDocument(routes).toJson(QJsonDocument::Compact));
    if (!file.commit()) throw std::runtime_error("cannot write the routes");
}

QList<HttpRequest> HttpsServer::requests() const {
    QList<HttpRequest> list;
    QFile file(QDir(dir_.path()).filePath(QStringLiteral("requests.jsonl")));
    if (!file.open(QIODevice::ReadOnly)) return list;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty()) continue;
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        HttpRequest r;
        r.path = o.value(QStringLiteral("path")).toString();
        for (const QJsonValue& h : o.value(QStringLiteral("headers")).toArray())
            r.headers.append({h.toArray().at(0).toString(), h.toArray().at(1).toString()});
        list << r;
    }
    return list;
}
