// The program as a process: where it finds its folder, how it ends, how a failed start ends.
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include "support/fixtures.h"

namespace {

class Startup : public FreshFolders {
  protected:
    // Runs `program` with `args` in `cwd` until it ends; the test fails if it does not end.
    QProcess* run(const QString& program, const QStringList& args, const QString& cwd,
                  const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
        auto* p = new QProcess;
        p->setProgram(program);
        p->setArguments(args);
        p->setWorkingDirectory(cwd);
        p->setProcessEnvironment(env);
        p->start();
        EXPECT_TRUE(p->waitForStarted(30000));
        EXPECT_TRUE(p->waitForFinished(120000)) << "the program did not end";
        return p;
    }
    static QProcessEnvironment offscreen() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }
};

TEST_F(Startup, ProgramFolderIsFoundFromAnotherWorkingFolder) {
    const QString copy = QDir(program_dir()).filePath(QStringLiteral("driver"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(FONWICK_DRIVER), copy));
    QFile(copy).setPermissions(QFile(copy).permissions() | QFileDevice::ExeOwner);
    const QString elsewhere = QDir(root()).filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));

    for (const QString& how : {copy, QDir(elsewhere).relativeFilePath(copy)}) {
        SCOPED_TRACE(how.toStdString());
        QProcess* p = run(how, {QStringLiteral("print-app-dir"), QStringLiteral("ignored")},
                          elsewhere, offscreen());
        EXPECT_EQ(p->exitCode(), 0);
        EXPECT_EQ(QString::fromLocal8Bit(p->readAllStandardOutput()).trimmed(),
                  QDir::toNativeSeparators(program_dir()));
    }
}

TEST_F(Startup, ToolkitOptionsOnTheCommandLineChangeNothing) {
    const QStringList plain = {QStringLiteral("print-look")};
    const QStringList toolkit =
        plain + QStringList{QStringLiteral("-reverse"), QStringLiteral("-qwindowgeometry"),
                            QStringLiteral("300x200+5+5")};
    QStringList shown;
    for (const QStringList& args : {plain, toolkit}) {
        QProcess* p = run(QStringLiteral(FONWICK_DRIVER), args, root(), offscreen());
        EXPECT_EQ(p->exitCode(), 0);
        shown << QString::fromLocal8Bit(p->readAllStandardOutput()).trimmed();
    }
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("left-to-right 780x600"))) << shown.first();
    EXPECT_EQ(shown.last(), shown.first());
}

TEST_F(Startup, ClosingWhileAWorkerIsBusyEndsWithStatusZero) {
    QProcess* p = run(QStringLiteral(FONWICK_DRIVER), {QStringLiteral("close-while-busy")}, root(),
                      offscreen());
    EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p->exitCode(), 0);
}

TEST_F(Startup, DisplayThatCannotBeOpenedEndsWithStatusOne) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":4711"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    QProcess* p = run(QStringLiteral(FONWICK_PROGRAM), {}, root(), env);
    EXPECT_EQ(p->exitStatus(), QProcess::NormalExit) << "the toolkit's abort was not caught";
    EXPECT_EQ(p->exitCode(), 1);
    EXPECT_TRUE(p->readAllStandardError().contains("Start-up failed"));
}

}  // namespace
