#pragma once

#include <QString>

#include <functional>

namespace ekyc {

/// Receives every line the module logs; replaceable so tests can read the log.
using LogSink = std::function<void(const QString &line)>;

/// Writes one plain line to the module's debug log. There are no levels.
void Log(const QString &line);

/// Replaces the sink and returns the previous one; an empty sink restores the default (qDebug).
LogSink setLogSink(LogSink sink);

} // namespace ekyc
