/*
 * Talks to the host over method channels at three moments: fetching the configuration, leaving
 * step one and delivering the finish result. The first two wait for the host's reply and act on
 * it, while the last sends and moves on. Replies are checked before use, so an unusable one leaves
 * the current configuration or the open view as it is.
 */
#include "ekyc/helpers/host_config.h"

#include "ekyc/helpers/app_config.h"
#include "ekyc/helpers/host_config_reply.h"
#include "ekyc/helpers/log.h"
#include "ekyc/helpers/outcome_reporter.h"
#include "ekyc/platform/host_bridge/method_channel.h"
#include "ekyc/platform/platform.h"
#include "ekyc/platform/services.h"

namespace ekyc::HostConfig {
namespace {

QVariantMap dataArgument(const QString &data)
{
    return {{QStringLiteral("data"), data}};
}

} // namespace

// The callbacks are taken by value so they live in the coroutine frame across the wait; services
// is only referenced and must outlive the call.
QCoro::Task<> getConfig(const Services &services,
                        std::function<void(const QString &)> setPartnerCode,
                        std::function<void()> rebuild)
{
    Log(QStringLiteral("EKYC SET-CONFIG start version 1.0.4"));
    MethodChannel channel(services.host, QStringLiteral("config"));
    const MethodResult result = co_await channel.invokeMethod(QStringLiteral("set_config"));
    if (result.kind != MethodResult::Kind::Success)
        co_return;

    Log(QStringLiteral("SET-CONFIG result ") + describeConfigReply(result.value));
    try {
        // Decoding throws on a reply that is not text or not a JSON object. It finishes before
        // either setter runs, so a bad reply changes neither, yet rebuild is still called below.
        const HostConfiguration config = decodeConfigReply(result.value);
        setPartnerCode(config.partnerCode.value_or(QString()));
        services.config.setConfig(config.logo, config.color, config.deviceType, config.partnerCode,
                                  config.referralCode, config.campaignId, config.logoRatio,
                                  config.env);
    } catch (const std::exception &error) {
        Log(QString::fromUtf8(error.what()));
    }
    rebuild();
}

QCoro::Task<> onStepOneBackPressed(const Services &services)
{
    // Reported before any closing, while the module's view is still open.
    reportOutcome(services.host, {1, QStringLiteral("EKycStepOne"), OutcomeReason::CustomerClosed});
    if (!services.platform.isIOS()) {
        services.platform.closeModuleView();
        co_return;
    }
    MethodChannel channel(services.host, QStringLiteral("close"));
    // The type is checked as well as the text because a boolean true would also convert to "true";
    // only the string closes the view.
    const MethodResult result = co_await channel.invokeMethod(
        QStringLiteral("close"), dataArgument(QStringLiteral("EKyc Closing")));
    // Any other reply, or a failed call, leaves closing to the host.
    if (result.kind == MethodResult::Kind::Success && result.value.typeId() == QMetaType::QString &&
        result.value.toString() == u"true")
        services.platform.closeModuleView();
}

void sendSuccess(const Services &services, const QString &finishJson)
{
    // The lambda takes parameters instead of captures: they are kept in the coroutine frame, while
    // captures would vanish with the temporary lambda at the first suspension.
    [](HostMessenger &host, QVariantMap argument) -> QCoro::Task<> {
        MethodChannel channel(host, QStringLiteral("success"));
        co_await channel.invokeMethod(QStringLiteral("success"), std::move(argument));
    }(services.host, dataArgument(finishJson));
}

} // namespace ekyc::HostConfig
