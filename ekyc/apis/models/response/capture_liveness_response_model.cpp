/*
 * Maps the liveness answer to the envelope plus a small data object, with one pair of fromJson and
 * toJson for each layer.
 */
#include "ekyc/apis/models/response/capture_liveness_response_model.h"

namespace ekyc {

CaptureLivenessResponseModel::Data CaptureLivenessResponseModel::Data::fromJson(const Json &json)
{
    const JsonReader reader(json, "data");
    Data data;
    data.issueDate = reader.text("issueDate");
    data.issueLoc = reader.text("issueLoc");
    return data;
}

Json CaptureLivenessResponseModel::Data::toJson() const
{
    Json json = Json::object();
    json["issueDate"] = issueDate.toStdString();
    json["issueLoc"] = issueLoc.toStdString();
    return json;
}

CaptureLivenessResponseModel CaptureLivenessResponseModel::fromJson(const Json &json)
{
    const JsonReader reader(json);
    CaptureLivenessResponseModel model;
    model.data = Data::fromJson(reader.object("data"));
    readEnvelope(reader, model);
    return model;
}

// Hides the base version without overriding it, so a call through a BaseResponseModel reference
// writes the envelope alone.
Json CaptureLivenessResponseModel::toJson() const
{
    Json json = Json::object();
    writeEnvelope(json);
    json["data"] = data.toJson();
    return json;
}

} // namespace ekyc
