// Program start-up: the Qt application, theme, program and per-user folders, main window, loop.
#pragma once

#include <functional>

class FonwickToolApp;
struct Settings;

// Runs the whole program and returns its exit status: 0 after the window was closed, 1 when
// start-up failed (the reason goes to standard error). `before_loop`, when given, runs once the
// window is shown and before the event loop starts.
int run_program(int argc, char** argv, const Settings& settings,
                const std::function<void(FonwickToolApp&)>& before_loop = {});

// Ends the process at once with `status`, after killing the bridge runs still going and flushing
// the standard streams. No destructor runs, so none can race a worker thread that is still busy.
[[noreturn]] void end_process(int status);
