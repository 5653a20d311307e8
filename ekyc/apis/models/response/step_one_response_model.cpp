/*
 * Converts the step-one answer to and from JSON. The field list of its data lives in readFields
 * and writeFields, apart from fromJson and toJson, so that a derived record can add its own keys
 * around it.
 */
#include "ekyc/apis/models/response/step_one_response_model.h"

#include "ekyc/apis/shown_text.h"

namespace ekyc {

// Fills a record the caller owns instead of returning a new one, which lets a derived record be
// passed in. A field added here also needs a line in writeFields.
void StepOneResponseModel::Data::readFields(const JsonReader &reader, Data &data)
{
    // The token has its own reader call, unlike the plain texts below, so it should not be folded
    // into them.
    data.jwt = reader.headerToken("jwt");
    data.sessionToConfirmed = reader.text("sessionToConfirmed");
    data.phoneInput = reader.text("phoneInput");
    data.phoneDB = reader.text("phoneDB");
    data.phoneT24 = reader.text("phoneT24");
    data.lastStep = reader.text("lastStep");
    data.type = reader.text("type");
    data.showData = reader.boolean("showData");
}

void StepOneResponseModel::Data::writeFields(Json &json) const
{
    json["jwt"] = jwt.toStdString();
    json["sessionToConfirmed"] = sessionToConfirmed.toStdString();
    json["phoneInput"] = phoneInput.toStdString();
    json["phoneDB"] = phoneDB.toStdString();
    json["phoneT24"] = phoneT24.toStdString();
    json["lastStep"] = lastStep.toStdString();
    json["type"] = type.toStdString();
    json["showData"] = showData;
}

StepOneResponseModel::Data StepOneResponseModel::Data::fromJson(const Json &json)
{
    Data data;
    readFields(JsonReader(json, "data"), data);
    return data;
}

Json StepOneResponseModel::Data::toJson() const
{
    Json json = Json::object();
    writeFields(json);
    return json;
}

StepOneResponseModel StepOneResponseModel::fromJson(const Json &json)
{
    const JsonReader reader(json);
    StepOneResponseModel model;
    model.data = Data::fromJson(reader.requireObject("data"));
    model.status = reader.requireText("status");
    model.code = reader.requireText("code");
    // Shortened for display on reading; a message of up to 300 characters passes unchanged.
    model.message = shownText(reader.requireText("message"));
    return model;
}

Json StepOneResponseModel::toJson() const
{
    Json json = Json::object();
    // The keys are written by hand because this model does not derive from BaseResponseModel and
    // has no writeEnvelope.
    json["status"] = status.toStdString();
    json["code"] = code.toStdString();
    json["message"] = message.toStdString();
    json["data"] = data.toJson();
    return json;
}

} // namespace ekyc
