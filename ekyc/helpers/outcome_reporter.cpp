#include "ekyc/helpers/outcome_reporter.h"

#include "ekyc/helpers/log.h"
#include "ekyc/platform/host_bridge/method_channel.h"

#include <nlohmann/json.hpp>

#include <exception>

namespace ekyc {
namespace {

const char *wireName(OutcomeReason reason)
{
    switch (reason) {
    case OutcomeReason::CustomerClosed:
        return "customer_closed";
    case OutcomeReason::LeadRefused:
        return "lead_refused";
    case OutcomeReason::LivenessAttemptsExhausted:
        return "liveness_attempts_exhausted";
    case OutcomeReason::CameraUnavailable:
        return "camera_unavailable";
    case OutcomeReason::ChecksUnavailable:
        return "checks_unavailable";
    }
    return "unknown";
}

} // namespace

QString outcomeText(const Outcome &outcome)
{
    nlohmann::ordered_json json = {{"step", outcome.step},
                                   {"screen", outcome.screen.toStdString()},
                                   {"reason", wireName(outcome.reason)}};
    if (!outcome.code.isEmpty())
        json["code"] = outcome.code.toStdString();
    return QString::fromStdString(json.dump());
}

void reportOutcome(HostMessenger &host, const Outcome &outcome)
{
    // Best effort, as the events are: nothing here may reach the caller.
    try {
        const QString text = outcomeText(outcome);
        Log(QStringLiteral("OUTCOME ") + text);
        // Not awaited: the task runs on by itself and its result is of no interest.
        MethodChannel(host, QStringLiteral("outcome"))
            .invokeMethod(QStringLiteral("outcome"), text);
    } catch (const std::exception &error) {
        Log(LogLevel::Warning,
            QStringLiteral("OUTCOME failed: ") + QString::fromUtf8(error.what()));
    } catch (...) {
        Log(LogLevel::Warning, QStringLiteral("OUTCOME failed"));
    }
}

} // namespace ekyc
