#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

/// What the desktop host was asked to do on its command line.
struct HostOptions
{
    /// The "config" reply: the JSON text the host answers with.
    QString configJson;
    bool closeReply = true;
    bool ios = false;
    /// The phone screen the window stands for, in logical pixels, and its safe-area inset.
    QSize windowSize;
    double bottomInset = 0;
    QString traceFile;
    QString screenshotFile;
    int quitAfterMs = 0;
    /// Print a "first_frame" line once the first screen is painted, then quit (start-up timing).
    bool quitOnFirstFrame = false;
    /// "sim": the simulated phone cameras; "system": the machine's cameras through Qt.
    QString camera = QStringLiteral("sim");
    QString scene = QStringLiteral("face");
    /// Where the first delivered frames go as frame descriptors ("" writes none).
    QString dumpFramesDir;
    int dumpCount = 1;
    /// Camera index the dump and the recording use; -1 picks the front camera for face scenes
    /// and the back camera otherwise, as the liveness and capture screens do.
    int probeCamera = -1;
    int recordMs = 0;
    /// Replaces the development base URL ("" keeps the build's).
    QString backendUrl;
    /// The persona the autopilot plays ("" runs no autopilot) and where its pictures go.
    QString autopilot;
    QString screenshotsDir;

    /// The built-in configuration: development backend, a partner code and the bank's red.
    static QString defaultConfigJson();
    /// The usage text `--help` prints.
    static QString helpText();
    /// Parses the arguments; on failure returns nothing and fills `error`.
    static std::optional<HostOptions> parse(const QStringList &arguments, QString *error);
};
