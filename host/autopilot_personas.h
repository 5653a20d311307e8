#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class AutopilotCustomer;

/// A scripted customer: what he types and taps, screen by screen, until his end.
struct AutopilotPersona
{
    QString name;
    std::function<void(AutopilotCustomer &)> run;

    static QStringList names();
    /// The persona of that name, or one with an empty `run`.
    static AutopilotPersona find(const QString &name);
};
