#pragma once

#include <QObject>
#include <QString>

namespace ekyc {

struct Services;
class StateRegistry;

/// The host calls the screens make: configuration on first show, closing, handing the result.
class HostActions : public QObject
{
    Q_OBJECT
public:
    HostActions(const Services &services, StateRegistry &registry, QObject *parent = nullptr);

    /// Not awaited by the screen; `configApplied` follows unless the channel call itself failed.
    Q_INVOKABLE void getConfig();
    Q_INVOKABLE void onStepOneBackPressed();
    Q_INVOKABLE void sendSuccess(const QString &finishJson);

signals:
    /// The configuration reply was handled (applied or rejected): screens redraw.
    void configApplied();

private:
    const Services &m_services;
    StateRegistry &m_registry;
};

} // namespace ekyc
