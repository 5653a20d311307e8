#pragma once

#include <QString>

namespace ekyc {

/// Body of the step-one OTP confirmation: the registration data with the session and the code.
struct StepOneConfirmOTPRequestModel
{
    QString phone;
    QString pid;
    QString channel;
    QString sessionToConfirmed;
    QString otp;
    QString partnerCode;

    /// The encoded JSON body, keys in declaration order, every key written.
    QString toJson() const;
};

} // namespace ekyc
