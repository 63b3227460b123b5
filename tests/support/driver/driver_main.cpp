// Runs the tool through run_program(), as main() does, with a hook that tests drive from outside
// through a mode named in argument 1:
//   print-app-dir      prints the program folder on standard output, then closes the window
//   print-user-dir     prints the per-user folder, or "nothing", then closes the window
//   close-while-busy   starts a worker that keeps logging, then closes the window
//   print-look         prints the layout direction and the window's geometry, then closes it
//   close-during-scans presses both scan buttons and closes the window once the fake bridge in
//                      the program's bin folder has started two runs
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>

#include "gui/main_window.h"
#include "gui/startup.h"
#include "platform/settings.h"
#include "platform/worker.h"

using namespace Qt::Literals::StringLiterals;

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "";
    Settings settings;
    settings.base_url = u"https://127.0.0.1:9/bin/"_s;
    auto hook = [mode](FonwickToolApp& app) {
        if (std::strcmp(mode, "print-app-dir") == 0) {
            std::printf("%s\n",
                        QDir::toNativeSeparators(app.folders().program).toLocal8Bit().constData());
        } else if (std::strcmp(mode, "print-user-dir") == 0) {
            const std::optional<QString>& user = app.folders().user_data;
            std::printf("%s\n", user ? QDir::toNativeSeparators(*user).toLocal8Bit().constData()
                                     : "nothing");
        } else if (std::strcmp(mode, "print-look") == 0) {
            const QRect g = app.geometry();
            std::printf("%s %dx%d%+d%+d\n",
                        QApplication::isRightToLeft() ? "right-to-left" : "left-to-right",
                        g.width(), g.height(), g.x(), g.y());
        } else if (std::strcmp(mode, "close-while-busy") == 0) {
            start_worker(
                [&app] {
                    for (;;) {
                        app.log(u"busy"_s);
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    }
                },
                [](const QString&) {});
        }
        if (std::strcmp(mode, "close-during-scans") == 0) {
            for (const char* name : {"btn_scan", "btn_bloatware"})
                app.findChild<QPushButton*>(QString::fromLatin1(name))->click();
            auto* poll = new QTimer(&app);
            QObject::connect(poll, &QTimer::timeout, &app, [&app] {
                QFile pids(QDir(app.folders().program).filePath(u"bin/fake_adb.pids"_s));
                if (pids.open(QIODevice::ReadOnly) && pids.readAll().count('\n') >= 2) app.close();
            });
            poll->start(20);
            return;
        }
        QTimer::singleShot(300, &app, [&app] { app.close(); });
    };
    end_process(run_program(argc, argv, settings, hook));
}
