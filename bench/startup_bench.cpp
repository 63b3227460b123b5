// Time from process start to the main window's first painted frame.
// Run: QT_QPA_PLATFORM=offscreen build/bench/startup_bench   (or under a real display)
#include <QEvent>
#include <QTimer>

#include <unistd.h>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "gui/main_window.h"
#include "gui/startup.h"
#include "platform/settings.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Seconds since this process was started, from the kernel's record of its start time.
double seconds_since_process_start() {
    std::ifstream stat("/proc/self/stat");
    std::string content((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream rest(content.substr(content.rfind(')') + 2));
    std::string field;
    unsigned long long start_ticks = 0;
    for (int i = 3; i <= 22 && rest >> field; ++i)
        if (i == 22) start_ticks = std::stoull(field);
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return now.tv_sec + now.tv_nsec / 1e9 - double(start_ticks) / sysconf(_SC_CLK_TCK);
}

class FirstFrame : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // Report after the paint has finished.
            QTimer::singleShot(0, [] {
                std::printf("first frame %.1f ms after process start\n",
                            seconds_since_process_start() * 1000);
                end_process(0);
            });
        }
        return false;
    }

  private:
    bool m_seen = false;
};

}  // namespace

int main(int argc, char** argv) {
    Settings settings = Settings::built_in();
    settings.base_url = u"https://127.0.0.1:9/bin/"_s;
    auto* watcher = new FirstFrame;
    run_program(argc, argv, settings,
                [watcher](FonwickToolApp& app) { app.installEventFilter(watcher); });
    return 1;
}
