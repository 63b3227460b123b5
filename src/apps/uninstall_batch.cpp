#include "apps/uninstall_batch.h"

#include <exception>

#include "bridge/parsers.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString REMOVING = u"Removing %1..."_s;
const QString REMOVED_OK = u"  [OK] %1"_s;
const QString REMOVE_FAILED = u"  [FAIL] %1"_s;
const QString REMOVE_NOT_RUN = u"  [FAIL] %1: %2"_s;
const QString SUMMARY = u"\nDone! Removed %1/%2 app(s)."_s;
const QString DEVELOPER_OPTIONS_OFF = u"[OK] Developer Options automatically turned off."_s;
const QString PHONE_CLEAN = u"Phone is clean! Client is good to go."_s;
const QString DEVELOPER_OPTIONS_NOTE = u"[NOTE] Could not disable Developer Options: "_s;

// The package manager prints "Success" when the app is gone and "Failure [DELETE_FAILED_...]"
// when it refuses; only the word decides, the exit code is not looked at.
const QString SUCCESS_WORD = u"Success"_s;

// Whether one uninstall removed its app; logs the package's result line.
bool uninstall_one(const bridge::Bridge& bridge, const QString& pkg, const LogSink& log) {
    QString out;
    try {
        out = bridge.uninstall(pkg, bridge.limits().batch_step).out;
    } catch (const bridge::RunError& e) {
        log(REMOVE_NOT_RUN.arg(pkg, QString::fromUtf8(e.what())));
        return false;
    }
    const bool removed = out.contains(SUCCESS_WORD, Qt::CaseSensitive);
    log((removed ? REMOVED_OK : REMOVE_FAILED).arg(pkg));
    return removed;
}

}  // namespace

void run_uninstall_batch(const bridge::Bridge& bridge, const QStringList& packages,
                         const LogSink& log) {
    qsizetype removed = 0;
    for (const QString& pkg : packages) {
        log(REMOVING.arg(pkg));
        if (uninstall_one(bridge, pkg, log)) ++removed;
    }
    log(SUMMARY.arg(removed).arg(packages.size()));

    // A phone that refuses the setting exits 255 with "Security exception: ..." on standard
    // error; a phone gone away gives the bridge's own error. A bridge without the shell protocol
    // always exits 0, and there the switch can only count as done.
    bridge::RunResult switched;
    try {
        switched = bridge.disable_developer_options(bridge.limits().batch_step);
    } catch (const std::exception& e) {
        log(DEVELOPER_OPTIONS_NOTE + QString::fromUtf8(e.what()));
        return;
    }
    if (switched.exit_code != 0) {
        log(DEVELOPER_OPTIONS_NOTE + bridge::failure_reason(switched));
        return;
    }
    log(DEVELOPER_OPTIONS_OFF);
    log(PHONE_CLEAN);
}
