/*
 * Turns the front-side answer into a model and back, with the card's fields copied one by one
 * under keys spelled like the members. The outer fromJson hands the nested object to
 * Data::fromJson and fills the envelope from the root through the shared helper. Reading and
 * writing are separate hand-kept lists, so a new field has to be added to the struct and to both
 * of them.
 */
#include "ekyc/apis/models/response/capture_front_response_model.h"

namespace ekyc {

// An absent or null text key reads as "", so a field missing from the answer looks the same as an
// empty one.
CaptureFrontResponseModel::Data CaptureFrontResponseModel::Data::fromJson(const Json &json)
{
    const JsonReader reader(json, "data");
    Data data;
    data.pid = reader.text("pid");
    data.name = reader.text("name");
    data.dob = reader.text("dob");
    data.doe = reader.text("doe");
    data.address = reader.text("address");
    // Stays as received, while the envelope's message passes through shownText; message, code and
    // requestId here are Data's own members and do not touch the envelope's namesakes.
    data.message = reader.text("message");
    // A number here, though the envelope's code is a text, so the two cannot be compared directly.
    data.code = reader.integer("code");
    data.croppedImage = reader.text("croppedImage");
    data.home = reader.text("home");
    data.nationality = reader.text("nationality");
    data.phone = reader.text("phone");
    data.requestId = reader.text("requestId");
    data.residentialDistrict = reader.text("residentialDistrict");
    data.residentialDistrictCode = reader.text("residentialDistrictCode");
    data.residentialProvince = reader.text("residentialProvince");
    data.residentialProvinceCode = reader.text("residentialProvinceCode");
    data.residentialStreet = reader.text("residentialStreet");
    data.residentialWard = reader.text("residentialWard");
    data.residentialWardCode = reader.text("residentialWardCode");
    data.sessionId = reader.text("sessionId");
    data.sex = reader.text("sex");
    data.type = reader.text("type");
    data.typeNew = reader.text("typeNew");
    return data;
}

// Every member is written, so a text key that was absent on arrival comes back as "" after a round
// trip.
Json CaptureFrontResponseModel::Data::toJson() const
{
    Json json = Json::object();
    json["pid"] = pid.toStdString();
    json["name"] = name.toStdString();
    json["dob"] = dob.toStdString();
    json["doe"] = doe.toStdString();
    json["address"] = address.toStdString();
    json["message"] = message.toStdString();
    json["code"] = code;
    json["croppedImage"] = croppedImage.toStdString();
    json["home"] = home.toStdString();
    json["nationality"] = nationality.toStdString();
    json["phone"] = phone.toStdString();
    json["requestId"] = requestId.toStdString();
    json["residentialDistrict"] = residentialDistrict.toStdString();
    json["residentialDistrictCode"] = residentialDistrictCode.toStdString();
    json["residentialProvince"] = residentialProvince.toStdString();
    json["residentialProvinceCode"] = residentialProvinceCode.toStdString();
    json["residentialStreet"] = residentialStreet.toStdString();
    json["residentialWard"] = residentialWard.toStdString();
    json["residentialWardCode"] = residentialWardCode.toStdString();
    json["sessionId"] = sessionId.toStdString();
    json["sex"] = sex.toStdString();
    json["type"] = type.toStdString();
    json["typeNew"] = typeNew.toStdString();
    return json;
}

CaptureFrontResponseModel CaptureFrontResponseModel::fromJson(const Json &json)
{
    const JsonReader reader(json);
    CaptureFrontResponseModel model;
    model.data = Data::fromJson(reader.object("data"));
    readEnvelope(reader, model);
    return model;
}

Json CaptureFrontResponseModel::toJson() const
{
    Json json = Json::object();
    writeEnvelope(json);
    json["data"] = data.toJson();
    return json;
}

} // namespace ekyc
