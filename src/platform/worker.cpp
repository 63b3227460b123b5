#include "platform/worker.h"

#include <cstdio>
#include <exception>
#include <thread>

void start_worker(std::function<void()> body) {
    std::thread([body = std::move(body)] {
        try {
            body();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "worker stopped by an error: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "worker stopped by an unknown error\n");
        }
    }).detach();
}
