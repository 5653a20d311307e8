/*
 * Passes each line to a single replaceable sink shared by the whole process.
 */
#include "ekyc/helpers/log.h"

#include <QDebug>

namespace ekyc {
namespace {

void debugLogSink(const QString &line)
{
    qDebug().noquote() << line;
}

LogSink &currentSink()
{
    // Built on first use, so logging from another file's static initialiser already finds a sink.
    static LogSink sink = debugLogSink;
    return sink;
}

} // namespace

void Log(const QString &line)
{
    currentSink()(line);
}

LogSink setLogSink(LogSink sink)
{
    LogSink previous = std::move(currentSink());
    currentSink() = sink ? std::move(sink) : LogSink(debugLogSink);
    return previous;
}

} // namespace ekyc
