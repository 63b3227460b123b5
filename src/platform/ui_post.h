// The one hand-off from any thread to the UI thread: a call queued on the target's event loop.
#pragma once

#include <QMetaObject>
#include <QObject>

#include <utility>

// Queues `f` on the event loop of `context`'s thread. Calls run first in, first out; calls queued
// before the loop runs wait for it; a call whose context object is gone is dropped.
template <typename F>
void post_to_ui(QObject* context, F&& f) {
    QMetaObject::invokeMethod(context, std::forward<F>(f), Qt::QueuedConnection);
}
