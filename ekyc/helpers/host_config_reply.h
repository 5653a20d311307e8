#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace ekyc {

/// The configuration as the host wrote it; each field absent unless given with the right kind.
struct HostConfiguration
{
    std::optional<QString> partnerCode;
    std::optional<QString> color;
    std::optional<QString> deviceType;
    std::optional<QString> logo;
    std::optional<QString> referralCode;
    std::optional<QString> campaignId;
    std::optional<double> logoRatio;
    std::optional<QString> env;
};

/// Reads the host's reply to "set_config" (a JSON object in a text); throws std::exception with
/// the reason when the reply is not usable, so that nothing of it is applied.
HostConfiguration decodeConfigReply(const QVariant &reply);

/// The reply as the configuration log line shows it: a text as it is, anything else as JSON.
QString describeConfigReply(const QVariant &reply);

} // namespace ekyc
