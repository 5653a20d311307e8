/*
 * Converts the five envelope texts between JSON and the model; derived models call the same two
 * helpers and add their own data beside them.
 */
#include "ekyc/apis/models/response/base_response_model.h"

#include "ekyc/apis/shown_text.h"

namespace ekyc {

void BaseResponseModel::readEnvelope(const JsonReader &reader, BaseResponseModel &model)
{
    model.status = reader.text("status");
    model.code = reader.text("code");
    // Only the message goes through shownText, so writeEnvelope later emits the result of that
    // call and not the wire text.
    model.message = shownText(reader.text("message"));
    model.path = reader.text("path");
    model.requestId = reader.text("requestId");
}

void BaseResponseModel::writeEnvelope(Json &json) const
{
    json["status"] = status.toStdString();
    json["code"] = code.toStdString();
    json["message"] = message.toStdString();
    json["path"] = path.toStdString();
    json["requestId"] = requestId.toStdString();
}

BaseResponseModel BaseResponseModel::fromJson(const Json &json)
{
    BaseResponseModel model;
    readEnvelope(JsonReader(json), model);
    return model;
}

Json BaseResponseModel::toJson() const
{
    Json json = Json::object();
    writeEnvelope(json);
    return json;
}

} // namespace ekyc
