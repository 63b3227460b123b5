// Another copy of the program as far as the blocked list goes, started by tests:
//   save DIR PREFIX COUNT  saves PREFIX.0 to PREFIX.<COUNT-1> into the list in DIR, one after
//                          another; exits with 1 at the first save that fails
//   hold-lock DIR          takes the list's lock file, prints "locked" and waits to be killed
#include <QLockFile>
#include <QString>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "apps/blocked_list.h"

using namespace Qt::Literals::StringLiterals;

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "save") == 0) {
        const QString dir = QString::fromLocal8Bit(argv[2]);
        const QString prefix = QString::fromLocal8Bit(argv[3]);
        const int count = std::atoi(argv[4]);
        for (int i = 0; i < count; ++i) {
            try {
                // The other copy saves just as fast, so the wait is generous for a busy machine.
                save_blocked_list(dir, prefix + u'.' + QString::number(i), std::chrono::minutes(2));
            } catch (const BlockedListError& e) {
                std::fprintf(stderr, "%s\n", e.what());
                return 1;
            }
        }
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "hold-lock") == 0) {
        QLockFile lock(QString::fromLocal8Bit(argv[2]) + u"/disabled_autostart.json.lock"_s);
        if (!lock.tryLock(0)) return 1;
        std::printf("locked\n");
        std::fflush(stdout);
        // Ends by itself should the test that started it go without killing it.
        std::this_thread::sleep_for(std::chrono::minutes(5));
        return 0;
    }
    std::fprintf(stderr, "usage: %s save DIR PREFIX COUNT | hold-lock DIR\n", argv[0]);
    return 2;
}
