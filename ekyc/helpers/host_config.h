#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

namespace ekyc {

struct Services;

/// The module's calls to the host on the "config", "close" and "success" channels.
namespace HostConfig {

/// Asks the host for its configuration and applies it; `setPartnerCode` reaches the step-one
/// state, `rebuild` redraws the step-one screen. A failing channel call applies and rebuilds
/// nothing.
QCoro::Task<> getConfig(const Services &services,
                        std::function<void(const QString &)> setPartnerCode,
                        std::function<void()> rebuild);

/// Back arrow on step one: on iOS the host is asked first; elsewhere the view closes directly.
QCoro::Task<> onStepOneBackPressed(const Services &services);

/// Hands the finish result (its JSON text) to the host; not awaited, failures ignored.
void sendSuccess(const Services &services, const QString &finishJson);

} // namespace HostConfig
} // namespace ekyc
