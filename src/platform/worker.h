// Fire-and-forget worker threads.
#pragma once

#include <functional>

// Runs `body` on a new detached thread. The process may end while it runs; nothing waits for it.
// An error that escapes `body` is written to the standard error stream and ends only that thread.
void start_worker(std::function<void()> body);
