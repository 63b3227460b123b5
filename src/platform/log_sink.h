// The log a job writes its lines to.
#pragma once

#include <QString>

#include <functional>

// Takes one line for the activity log. A sink handed to a job is safe to call from any thread.
using LogSink = std::function<void(const QString&)>;
