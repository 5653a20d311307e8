#pragma once

#include <QString>

#include <functional>

namespace ekyc {

/// How much a line matters; the host chooses from which level on lines reach the sink.
enum class LogLevel
{
    Debug,
    Info,
    Warning,
    Error
};

/// Receives every line the module and its on-device checks log at or above the current level.
/// It may be called from the checks' worker threads, one line at a time.
using LogSink = std::function<void(const QString &line)>;

/// Writes one plain line to the module's log at the info level.
void Log(const QString &line);
/// Writes one plain line at `level`; dropped when the level is below the one the host chose.
void Log(LogLevel level, const QString &line);

/// Replaces the sink and returns the previous one; an empty sink restores the default (qDebug).
LogSink setLogSink(LogSink sink);

/// Lines below `level` are dropped. The default is info; debug adds the checks' per-frame lines.
void setLogLevel(LogLevel level);
LogLevel logLevel();

} // namespace ekyc
