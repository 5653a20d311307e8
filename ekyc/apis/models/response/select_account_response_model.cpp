/*
 * Maps the answer of a booking to and from JSON. The shared envelope is handled by readEnvelope
 * and writeEnvelope, and the nested record by Data, whose two methods must use the same keys.
 */
#include "ekyc/apis/models/response/select_account_response_model.h"

namespace ekyc {

SelectAccountResponseModel::Data SelectAccountResponseModel::Data::fromJson(const Json &json)
{
    const JsonReader reader(json, "data");
    Data data;
    // The id is the one number in the record and keeps that type in toJson; the dates stay texts
    // and are not parsed.
    data.id = reader.integer("id");
    data.accountNumber = reader.text("accountNumber");
    data.status = reader.text("status");
    data.createdDate = reader.text("createdDate");
    data.updatedDate = reader.text("updatedDate");
    data.alCode = reader.text("alCode");
    return data;
}

Json SelectAccountResponseModel::Data::toJson() const
{
    Json json = Json::object();
    json["id"] = id;
    json["accountNumber"] = accountNumber.toStdString();
    json["status"] = status.toStdString();
    json["createdDate"] = createdDate.toStdString();
    json["updatedDate"] = updatedDate.toStdString();
    json["alCode"] = alCode.toStdString();
    return json;
}

SelectAccountResponseModel SelectAccountResponseModel::fromJson(const Json &json)
{
    const JsonReader reader(json);
    SelectAccountResponseModel model;
    // Fills the inherited envelope fields of the model in place, before the record is added.
    readEnvelope(reader, model);
    model.data = Data::fromJson(reader.object("data"));
    return model;
}

Json SelectAccountResponseModel::toJson() const
{
    Json json = Json::object();
    // The envelope keys and "data" end up side by side in the same object.
    writeEnvelope(json);
    json["data"] = data.toJson();
    return json;
}

} // namespace ekyc
