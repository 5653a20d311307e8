#pragma once

#include <QString>

namespace ekyc {

/// Registration and re-registration body: phone and identity-card numbers with their channel.
struct StepOneRequestModel
{
    QString phone;
    QString pid;
    QString channel;
    QString partnerCode;

    /// The encoded JSON body, keys in declaration order, every key written.
    QString toJson() const;
};

} // namespace ekyc
