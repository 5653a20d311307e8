#pragma once

#include <QString>

namespace ekyc {

/// Body of the final OTP confirmation: the session of the latest final-OTP request and the code.
struct StepFourOTPConfirmRequestModel
{
    QString sessionToConfirmed;
    QString otp;

    /// The encoded JSON body, keys in declaration order.
    QString toJson() const;
};

} // namespace ekyc
