/*
 * Parses the back-side answer in two layers, the nested data object and the envelope around it,
 * and writes both back in the same shape.
 */
#include "ekyc/apis/models/response/capture_back_response_model.h"

namespace ekyc {

CaptureBackResponseModel::Data CaptureBackResponseModel::Data::fromJson(const Json &json)
{
    const JsonReader reader(json, "data");
    Data data;
    data.issueDate = reader.text("issueDate");
    data.issueLoc = reader.text("issueLoc");
    data.type = reader.text("type");
    return data;
}

Json CaptureBackResponseModel::Data::toJson() const
{
    Json json = Json::object();
    json["issueDate"] = issueDate.toStdString();
    json["issueLoc"] = issueLoc.toStdString();
    json["type"] = type.toStdString();
    return json;
}

CaptureBackResponseModel CaptureBackResponseModel::fromJson(const Json &json)
{
    const JsonReader reader(json);
    CaptureBackResponseModel model;
    // Data is parsed before the envelope, so a failure in it ends the call and no status or
    // message reaches the caller.
    model.data = Data::fromJson(reader.object("data"));
    readEnvelope(reader, model);
    return model;
}

Json CaptureBackResponseModel::toJson() const
{
    Json json = Json::object();
    writeEnvelope(json);
    json["data"] = data.toJson();
    return json;
}

} // namespace ekyc
