// Fire-and-forget worker threads, each ended through one guard.
#pragma once

#include <QString>

#include <functional>

// Told what ended a worker's body when an error escaped it.
using WorkerError = std::function<void(const QString& what)>;

// Runs `body` on a new detached thread. The process may end while it runs; nothing waits for it.
// Whatever error escapes `body` (std::bad_alloc included) ends only that thread and is handed to
// `on_error` with its message, on the same thread: a job restores its button and logs there.
void start_worker(std::function<void()> body, WorkerError on_error);
