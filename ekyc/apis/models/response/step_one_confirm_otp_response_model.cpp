/*
 * Reads and writes the OTP confirmation by reusing the step-one field list: Data handles only its
 * own id and leaves the rest to the inherited readFields and writeFields.
 */
#include "ekyc/apis/models/response/step_one_confirm_otp_response_model.h"

namespace ekyc {

StepOneConfirmOTPResponseModel::Data
StepOneConfirmOTPResponseModel::Data::fromJson(const Json &json)
{
    const JsonReader reader(json, "data");
    Data data;
    data.id = reader.integer("id");
    // The record is passed as its base type, so this fills the inherited fields and leaves the id
    // alone.
    readFields(reader, data);
    return data;
}

Json StepOneConfirmOTPResponseModel::Data::toJson() const
{
    Json json = Json::object();
    json["id"] = id;
    writeFields(json);
    return json;
}

StepOneConfirmOTPResponseModel StepOneConfirmOTPResponseModel::fromJson(const Json &json)
{
    const JsonReader reader(json);
    StepOneConfirmOTPResponseModel model;
    model.data = Data::fromJson(reader.object("data"));
    readEnvelope(reader, model);
    // Runs after readEnvelope so that this stricter read, which insists on the key, decides the
    // final value.
    model.path = reader.requireText("path");
    return model;
}

Json StepOneConfirmOTPResponseModel::toJson() const
{
    Json json = Json::object();
    writeEnvelope(json);
    json["data"] = data.toJson();
    return json;
}

} // namespace ekyc
