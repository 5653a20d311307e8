#pragma once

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
    double bottomInset = 0;
    QString traceFile;
    QString screenshotFile;
    int quitAfterMs = 0;

    /// The built-in configuration: development backend, a partner code and the bank's red.
    static QString defaultConfigJson();
    /// Parses the arguments; on failure returns nothing and fills `error`.
    static std::optional<HostOptions> parse(const QStringList &arguments, QString *error);
};
