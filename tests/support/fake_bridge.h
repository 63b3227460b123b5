// Control of the fake device bridge from a test: its answers and the journal of its commands.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <chrono>

// One answer of the fake bridge: exact bytes on each output, an exit code, a delay before output.
// Tests build answers through the named factories, so each reads as what the bridge does.
struct FakeAnswer {
    QByteArray out = {};
    QByteArray err = {};
    int exit_code = 0;
    int delay_ms = 0;

    // `out` on standard output alone.
    static FakeAnswer said(const QByteArray& out, int exit_code = 0) {
        return {.out = out, .exit_code = exit_code};
    }
    // `err` on standard error alone; the bridge's own errors come with exit code 0 as well.
    static FakeAnswer failed(const QByteArray& err, int exit_code) {
        return {.err = err, .exit_code = exit_code};
    }
    // Something on both outputs.
    static FakeAnswer wrote(const QByteArray& out, const QByteArray& err, int exit_code = 0) {
        return {.out = out, .err = err, .exit_code = exit_code};
    }
    // No output and exit code 0.
    static FakeAnswer silent() { return {}; }
    // `out` only after `delay`; longer than a run's limit, it is a phone that stopped answering.
    static FakeAnswer slow(std::chrono::milliseconds delay, const QByteArray& out = {}) {
        return {.out = out, .delay_ms = static_cast<int>(delay.count())};
    }
};

// "List of devices attached", one line per (serial, state) pair, then an empty line.
FakeAnswer devices_listing(const QList<QPair<QString, QString>>& phones);

class FakeBridge {
  public:
    // Puts the fake program into `bin_dir` under the bridge program's file name.
    explicit FakeBridge(const QString& bin_dir);

    // Sets (or replaces) the answer to `args`. The scenario file is rewritten at once, atomically,
    // so runs under way see either the old or the new answers.
    void answer(const QStringList& args, const FakeAnswer& answer);
    // The answer to every argument list that has none of its own.
    void fallback(const FakeAnswer& answer);

    // Every argument list received so far, in order.
    QList<QStringList> journal() const;
    // How many times `args` was received.
    int count(const QStringList& args) const;
    // The process id of every run so far, in order.
    QList<qint64> pids() const;

    QString program() const { return m_program; }
    // SHA-256 of the fake program, lower-case hex, for the settings' bridge digests.
    QByteArray digest() const;

  private:
    void write_scenario() const;

    QString m_dir;
    QString m_program;
    QList<QPair<QStringList, FakeAnswer>> m_answers;
    bool m_has_fallback = false;
    FakeAnswer m_fallback;
};
