#include "apps/autostart_block.h"

#include <exception>

#include "apps/blocked_list.h"
#include "bridge/parsers.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString DISABLING = u"Disabling auto-start: %1..."_s;
const QString RECEIVER_DISABLED = u"  [OK] Boot receiver disabled: "_s;
const QString FULLY_BLOCKED = u"  [OK] Auto-start fully blocked: "_s;
const QString BACKGROUND_RESTRICTED =
    u"  [OK] Background restricted: %1 (restart phone to verify)"_s;
const QString BLOCK_FAILED = u"  [ERROR] Could not block auto-start for %1: %2"_s;
const QString SAVE_FAILED = u"  [ERROR] Could not save %1 to the blocked list: %2"_s;
const QString DONE = u"\nDone! Auto-start restricted for selected apps."_s;
const QString STILL_OPENS =
    u"NOTE: App can still be opened manually \u2014 only background auto-launch is blocked."_s;
const QString RESTART_TO_CONFIRM = u"Restart the phone to confirm auto-start is gone."_s;

// `pm disable-user` answers "... new state: disabled-user" (any case counts); a run that exits with
// 0 counts even without the word.
const QString DISABLED_WORD = u"disabled"_s;

// The query's failure (no bridge, past its limit, undecodable output) leaves no components: the
// packages are still restricted in the background.
bridge::BootComponents query_components(const bridge::Bridge& bridge) {
    try {
        return bridge::parse_boot_components(bridge.query_boot_receivers().out);
    } catch (const std::exception&) {
        return {};
    }
}

// "com.a/.Boot" gives ".Boot"; a line with further slashes gives the text up to the second one.
QString receiver_class(const QString& component) {
    return component.section(u'/', 1, 1);
}

// What the steps of one package came to.
struct Restricted {
    bool disabled_any = false;       // some component counted as disabled
    std::optional<QString> failure;  // why the phone did not get the change
};

// Disables the package's components and restricts it. A run that cannot be carried out, or that
// the bridge says reached no phone, ends the package's steps with its failure.
Restricted restrict_package(const bridge::Bridge& bridge, const QString& pkg,
                            const QStringList& components, const LogSink& log) {
    const bridge::Timeout limit = bridge.limits().batch_step;
    Restricted done;
    try {
        for (const QString& component : components) {
            const bridge::RunResult r = bridge.disable_component(component, limit);
            if (r.out.contains(DISABLED_WORD, Qt::CaseInsensitive) || r.exit_code == 0) {
                log(RECEIVER_DISABLED + receiver_class(component));
                done.disabled_any = true;
            }
        }
        // The phone prints nothing useful for either run, so only the bridge's own failure
        // counts: unplugged during `pm disable-user`, the bridge exits 0 there without a word,
        // and these runs are the first to say "error: no devices/emulators found".
        for (const auto step : {&bridge::Bridge::deny_background, &bridge::Bridge::force_stop}) {
            done.failure = bridge::bridge_own_error((bridge.*step)(pkg, limit));
            if (done.failure) return done;
        }
    } catch (const bridge::RunError& e) {
        done.failure = QString::fromUtf8(e.what());
    }
    return done;
}

}  // namespace

void run_autostart_block(const bridge::Bridge& bridge, const QStringList& packages,
                         const std::optional<QString>& data_dir, const LogSink& log) {
    const bridge::BootComponents components = query_components(bridge);
    for (const QString& pkg : packages) {
        log(DISABLING.arg(pkg));
        const Restricted done = restrict_package(bridge, pkg, components.value(pkg), log);
        if (done.failure) {
            // The phone was not changed as the closing line would say; nor is it remembered.
            log(BLOCK_FAILED.arg(pkg, *done.failure));
            continue;
        }
        try {
            save_blocked_list(data_dir, pkg);
        } catch (const std::exception& e) {
            log(SAVE_FAILED.arg(pkg, QString::fromUtf8(e.what())));
        }
        log(done.disabled_any ? FULLY_BLOCKED + pkg : BACKGROUND_RESTRICTED.arg(pkg));
    }
    log(DONE);
    log(STILL_OPENS);
    log(RESTART_TO_CONFIRM);
}
