#include "gui/startup.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "bridge/bridge.h"
#include "gui/main_window.h"
#include "gui/theme.h"
#include "platform/folders.h"
#include "platform/platform.h"

namespace {

QtMessageHandler previous_handler = nullptr;

// Qt aborts on a fatal error (a display that cannot be opened, for one); the program
// reports it and ends with the start-up failure status instead.
void message_handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "Start-up failed: %s\n", message.toLocal8Bit().constData());
        end_process(1);
    }
    if (previous_handler) previous_handler(type, context, message);
}

// An error that escapes a step of the event loop is reported and the loop goes on.
class FonwickApplication : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "error in an event handler: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "unknown error in an event handler\n");
        }
        return false;
    }
};

}  // namespace

void end_process(int status) {
    bridge::end_all_runs();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

int run_program(int argc, char** argv, const Settings& settings,
                const std::function<void(FonwickToolApp&)>& before_loop) {
    previous_handler = qInstallMessageHandler(message_handler);
    try {
        // The program takes no options, Qt's own (-reverse, -qwindowgeometry, ...) included: Qt
        // sees the program name alone. Both outlive the application object.
        static int qt_argc = argc > 0 ? 1 : 0;
        static char* qt_argv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
        // The application object lives until the process ends; it is never destroyed.
        auto* app = new FonwickApplication(qt_argc, qt_argv);
        apply_theme(*app);

        const QString argv0 = argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString();
        Folders folders;
        folders.program =
            resolve_app_dir(QCoreApplication::applicationFilePath(), argv0, QDir::currentPath());
        if (folders.program.isEmpty()) {
            std::fprintf(stderr, "Start-up failed: the program's folder cannot be determined\n");
            return 1;
        }
        // Formed once: nothing changes the program's environment while it runs.
        folders.user_data = platform::user_data_dir();

        auto* window = new FonwickToolApp(settings, folders);
        if (before_loop) before_loop(*window);
        QApplication::exec();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Start-up failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Start-up failed: unknown error\n");
    }
    return 1;
}
