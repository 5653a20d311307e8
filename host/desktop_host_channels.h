#pragma once

#include "ekyc/platform/host_bridge/host_messenger.h"

#include <QFile>
#include <QString>

#include <functional>
#include <memory>

struct HostOptions;

/// The host's side of the module's channels: answers "config" and "close", prints events and
/// the result as JSON lines on stdout, and optionally traces every message's raw bytes.
class DesktopHostChannels
{
public:
    DesktopHostChannels(ekyc::InProcessHostMessenger &messenger, const HostOptions &options);

    /// False when the trace file could not be opened.
    bool isReady() const { return m_ready; }

    /// Prints one JSON object as a line on stdout.
    static void printLine(const QByteArray &json);

    /// Called after each event ("event", its name) and each result ("success", "success") has
    /// been printed; the autopilot waits for them.
    using Listener = std::function<void(const QString &channel, const QString &method)>;
    void setListener(Listener listener) { m_listener = std::move(listener); }

private:
    void installHandlers(const HostOptions &options);
    void openTrace(const QString &path);

    ekyc::InProcessHostMessenger &m_messenger;
    std::unique_ptr<QFile> m_trace;
    Listener m_listener;
    bool m_ready = true;
};
