#pragma once

#include <QString>

namespace ekyc {

class HostMessenger;

/// Why the onboarding ended or stopped other than by success; its wire name in brackets.
enum class OutcomeReason
{
    CustomerClosed,            // "customer_closed": the back arrow of step one
    LeadRefused,               // "lead_refused": the backend refused the lead (its code given)
    LivenessAttemptsExhausted, // "liveness_attempts_exhausted": the third refused video
    CameraUnavailable,         // "camera_unavailable": no camera, or it could not be opened
    ChecksUnavailable,         // "checks_unavailable": the model files are missing or unfit
};

/// Where the onboarding stood and why it stopped.
struct Outcome
{
    int step = 0;   // 1..4, as the step indicator counts
    QString screen; // the screen's name, e.g. "EKycOtp"
    OutcomeReason reason = OutcomeReason::CustomerClosed;
    QString code; // the backend's result code, when there is one
};

/// The message: {"step":1,"screen":"EKycOtp","reason":"lead_refused","code":"LEAD-05"}; "code"
/// only when there is one.
QString outcomeText(const Outcome &outcome);

/// Tells the host on the "outcome" channel (method "outcome", the message as argument) without
/// waiting for it: a host that does not answer loses nothing and the module goes on.
void reportOutcome(HostMessenger &host, const Outcome &outcome);

} // namespace ekyc
