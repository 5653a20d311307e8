/*
 * Passes the screens' calls to the HostConfig functions together with the shared services.
 */
#include "ekyc/main/host_actions.h"

#include "ekyc/helpers/host_config.h"
#include "ekyc/main/state_registry.h"

#include <QPointer>

namespace ekyc {

HostActions::HostActions(const Services &services, StateRegistry &registry, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_registry(registry)
{}

void HostActions::getConfig()
{
    // Both callbacks hold this guard, so one that runs after the object's destruction does nothing
    // instead of using its members.
    QPointer<HostActions> self(this);
    // The registration state keeps its own copy of the partner code for its requests.
    auto setPartnerCode = [self](const QString &code) {
        // The lookup creates the notifier if needed, so the code is stored even before a screen
        // has asked for that state.
        if (self)
            self->m_registry.get<EKycStepOneNotifier>().setPartnerCode(code);
    };
    auto rebuild = [self] {
        if (self)
            emit self->configApplied();
    };
    HostConfig::getConfig(m_services, setPartnerCode, rebuild);
}

void HostActions::onStepOneBackPressed()
{
    HostConfig::onStepOneBackPressed(m_services);
}

void HostActions::sendSuccess(const QString &finishJson)
{
    HostConfig::sendSuccess(m_services, finishJson);
}

} // namespace ekyc
