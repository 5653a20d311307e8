#include "ekyc/helpers/host_config_reply.h"

#include "ekyc/apis/header_value.h"
#include "ekyc/helpers/log.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace ekyc {
namespace {

using Json = nlohmann::json;

std::optional<QString> readText(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw std::runtime_error(std::string("config key \"") + key + "\" is not a text");
    return QString::fromStdString(it->get<std::string>());
}

/// A text that the module sends as a request header: one with control characters is dropped (as
/// if absent) with a log line, since a CR or LF in it would add header lines. Blanks and
/// Vietnamese letters are a partner's name as the bank spells it and travel as given.
std::optional<QString> readHeaderText(const Json &object, const char *key)
{
    std::optional<QString> value = readText(object, key);
    if (value && hasControlCharacters(*value)) {
        Log(QStringLiteral("config key \"%1\" holds control characters; ignored")
                .arg(QLatin1String(key)));
        return std::nullopt;
    }
    return value;
}

std::optional<double> readRatio(const Json &object)
{
    const auto it = object.find("logo_ratio");
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (it->is_number())
        return it->get<double>();
    // Anything else the host sends here is taken as the neutral ratio.
    return 1.0;
}

} // namespace

HostConfiguration decodeConfigReply(const QVariant &reply)
{
    if (reply.typeId() != QMetaType::QString)
        throw std::runtime_error("config reply is not a text");
    const Json object = Json::parse(reply.toString().toStdString());
    if (!object.is_object())
        throw std::runtime_error("config reply is not a JSON object");
    HostConfiguration config;
    config.partnerCode = readHeaderText(object, "partner_code");
    config.color = readText(object, "color");
    config.deviceType = readHeaderText(object, "device_type");
    config.logo = readText(object, "logo");
    config.referralCode = readText(object, "referral_code");
    config.campaignId = readHeaderText(object, "campaign_id");
    config.logoRatio = readRatio(object);
    config.env = readText(object, "env");
    return config;
}

QString describeConfigReply(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    if (!value.isValid())
        return QStringLiteral("null");
    // A reply of another kind is logged as the JSON it would be, not in Qt's debug form.
    const QJsonValue json = QJsonValue::fromVariant(value);
    if (json.isObject())
        return QString::fromUtf8(QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact));
    if (json.isArray())
        return QString::fromUtf8(QJsonDocument(json.toArray()).toJson(QJsonDocument::Compact));
    // Scalars: wrapped in a one-element array for the writer, then unwrapped.
    const QByteArray wrapped = QJsonDocument(QJsonArray{json}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

} // namespace ekyc
