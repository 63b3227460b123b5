/*
 * Makes sure the device bridge's program and its companion files sit in its bin folder with their
 * expected SHA-256 digests, downloading any that are missing or differ. ensure_bridge tests only
 * the program on the calling thread and, when that test fails, hands the folder to a worker that
 * runs fetch_bridge_files over every platform file name. Each download goes through fetch_one,
 * which checks the digest before write_atomically stores the body. Progress and failures reach the
 * user only through the log sink, and on_ready is called once the files are in place.
 */
#include "bridge/provisioning.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <stdexcept>

#include "platform/https_get.h"
#include "platform/platform.h"
#include "platform/save_file.h"
#include "platform/worker.h"

using namespace Qt::Literals::StringLiterals;

namespace bridge {

namespace {

const QString DOWNLOADING = u"Downloading %1..."_s;
const QString DOWNLOAD_FAILED = u"[ERROR] Download failed for %1: %2"_s;
const QString CANNOT_CREATE_FOLDER = u"cannot create the folder %1"_s;
const QString BRIDGE_READY = u"ADB ready. Searching for phone..."_s;
const QString DRIVERS_READY = u"Drivers ready. Searching for phone..."_s;
const QString SETUP_STOPPED = u"[ERROR] The bridge set-up stopped: "_s;

// Carries write and digest failures as text; fetch_bridge_files catches them as std::exception and
// logs what() against the file's name.
class ProvisionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A write cut short by an error or by the process ending never leaves a file of that name behind.
void write_atomically(const QString& path, const QByteArray& body, bool executable) {
    // save_file_atomically gives back a message on failure and nothing on success.
    if (const std::optional<QString> failure = save_file_atomically(path, body))
        throw ProvisionError("cannot write " + QDir::toNativeSeparators(path).toStdString() + ": " +
                             failure->toStdString());
    // The bridge program is run directly; where files carry an execute bit it needs one.
    if (executable && !QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner |
                                                       QFile::ExeGroup | QFile::ExeOther))
        throw ProvisionError("cannot make " + QDir::toNativeSeparators(path).toStdString() +
                             " executable");
}

void fetch_one(const QString& path, const QString& name, const Settings& settings,
               bool executable) {
    // No deadline in all: the files are large, and each wait for data ends at its own limit.
    HttpsOptions options;
    options.ca_file = settings.ca_file;
    const QByteArray body = https_get(settings.base_url + name, options);
    // sha256_hex yields lower-case hex, so the expected digest is lowered too and one written in
    // capitals still matches. The check comes before any write, so a bad download leaves whatever
    // file was there untouched.
    if (sha256_hex(body) != settings.bridge_digests.value(name).toLower())
        throw ProvisionError(
            "the downloaded file's SHA-256 digest does not match the expected one");
    write_atomically(path, body, executable);
}

}  // namespace

QByteArray sha256_hex(const QByteArray& data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

bool bridge_file_present(const QString& path, const QByteArray& expected_hex) {
    QFile file(path);
    // Every way the file cannot be read counts as absent, so the caller downloads it again instead
    // of failing here.
    if (expected_hex.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData reads the whole file; a read error makes the file count as absent.
    if (!hash.addData(&file)) return false;
    return hash.result().toHex() == expected_hex.toLower();
}

bool fetch_bridge_files(const QString& bin_dir, const QStringList& files, const Settings& settings,
                        const LogSink& log) {
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(bin_dir)) {
        // Nothing can be written; report it against the first file, which is then missing.
        if (!files.isEmpty())
            log(DOWNLOAD_FAILED.arg(files.first(),
                                    CANNOT_CREATE_FOLDER.arg(QDir::toNativeSeparators(bin_dir))));
        return false;
    }
    // Files are fetched in order and the first failure ends the loop, so later files are not
    // tried. Index 0 is the bridge program, the only file given the execute bit.
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& name = files[i];
        const QString path = QDir(bin_dir).filePath(name);
        if (bridge_file_present(path, settings.bridge_digests.value(name))) continue;
        log(DOWNLOADING.arg(name));
        try {
            fetch_one(path, name, settings, i == 0);
        } catch (const std::exception& e) {
            log(DOWNLOAD_FAILED.arg(name, QString::fromUtf8(e.what())));
            return false;
        }
    }
    return true;
}

void ensure_bridge(const Bridge& bridge, const Settings& settings, const LogSink& log,
                   const std::function<void()>& on_ready) {
    // Only the program itself is tested here; the worker checks every file.
    const QString name = platform::bridge_file_names().first();
    if (bridge_file_present(bridge.program(), settings.bridge_digests.value(name))) {
        log(BRIDGE_READY);
        // Here on_ready runs on the calling thread; on the download path it runs from the worker's
        // body.
        on_ready();
        return;
    }
    // The files go into the program's own folder, so the fetched program lands at
    // bridge.program().
    const QString bin_dir = QFileInfo(bridge.program()).path();
    // Both callbacks capture by value because the worker outlives this call. The second one logs
    // the worker's failure text, and on_ready is then not called.
    start_worker(
        [bin_dir, settings, log, on_ready] {
            if (!fetch_bridge_files(bin_dir, platform::bridge_file_names(), settings, log)) return;
            log(DRIVERS_READY);
            on_ready();
        },
        [log](const QString& what) { log(SETUP_STOPPED + what); });
}

}  // namespace bridge
