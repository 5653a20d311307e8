#include "ekyc/helpers/log.h"

#include <QDebug>

#include <atomic>
#include <mutex>

namespace ekyc {
namespace {

void debugLogSink(const QString &line)
{
    qDebug().noquote() << line;
}

struct LogState
{
    // The checks log from their worker threads: one line reaches the sink at a time. Recursive,
    // so a sink that logs does not deadlock.
    std::recursive_mutex mutex;
    LogSink sink = debugLogSink;
    std::atomic<LogLevel> level = LogLevel::Info;
};

LogState &state()
{
    static LogState s;
    return s;
}

} // namespace

void Log(const QString &line)
{
    Log(LogLevel::Info, line);
}

void Log(LogLevel level, const QString &line)
{
    LogState &s = state();
    if (level < s.level.load(std::memory_order_relaxed))
        return;
    std::lock_guard lock(s.mutex);
    s.sink(line);
}

LogSink setLogSink(LogSink sink)
{
    LogState &s = state();
    std::lock_guard lock(s.mutex);
    LogSink previous = std::move(s.sink);
    s.sink = sink ? std::move(sink) : LogSink(debugLogSink);
    return previous;
}

void setLogLevel(LogLevel level)
{
    state().level.store(level, std::memory_order_relaxed);
}

LogLevel logLevel()
{
    return state().level.load(std::memory_order_relaxed);
}

} // namespace ekyc
