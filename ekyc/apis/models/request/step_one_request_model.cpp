/*
 * Builds the registration body key by key, so an empty member is still sent as "" and not left
 * out.
 */
#include "ekyc/apis/models/request/step_one_request_model.h"

#include "ekyc/apis/json_reader.h"

namespace ekyc {

QString StepOneRequestModel::toJson() const
{
    Json json = Json::object();
    json["phone"] = phone.toStdString();
    json["pid"] = pid.toStdString();
    json["channel"] = channel.toStdString();
    json["partnerCode"] = partnerCode.toStdString();
    return QString::fromStdString(json.dump());
}

} // namespace ekyc
