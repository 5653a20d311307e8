/*
 * Reads a 35-key lead record through a field table and refuses one without an id. The root's
 * "data" object goes to Data::fromJson, where readRecord fills the members before the id check
 * runs; the envelope is read last. toJson writes the envelope and then the data.
 */
#include "ekyc/apis/models/response/lead_info_response_model_41.h"

#include <array>

namespace ekyc {

RecordFields<LeadInfoResponseModel41::Data> LeadInfoResponseModel41::Data::fields()
{
    using D = Data;
    // Keys are paired with members by hand, and two members of the same type swapped between rows
    // would still compile, so compare key and pointer when editing.
    static const std::array<RecordField<D>, 35> table{{
        {"id", &D::id},
        {"lastStepName", &D::lastStepName},
        {"type", &D::type},
        {"channel", &D::channel},
        {"daoSale", &D::daoSale},
        {"t24FullName", &D::t24FullName},
        {"status", &D::status},
        {"phone", &D::phone},
        {"pid", &D::pid},
        {"email", &D::email},
        {"dob", &D::dob},
        {"fullName", &D::fullName},
        {"createdDate", &D::createdDate},
        {"updatedDate", &D::updatedDate},
        {"pidIssueDate", &D::pidIssueDate},
        {"pidIssueLoc", &D::pidIssueLoc},
        {"isEtb", &D::isEtb},
        {"gender", &D::gender},
        {"residentialAddress", &D::residentialAddress},
        {"residentialWard", &D::residentialWard},
        {"residentialWardCode", &D::residentialWardCode},
        {"residentialDistrict", &D::residentialDistrict},
        {"residentialDistrictCode", &D::residentialDistrictCode},
        {"residentialProvince", &D::residentialProvince},
        {"residentialProvinceCode", &D::residentialProvinceCode},
        {"currentAddress", &D::currentAddress},
        {"currentWard", &D::currentWard},
        {"currentWardCode", &D::currentWardCode},
        {"currentDistrict", &D::currentDistrict},
        {"currentDistrictCode", &D::currentDistrictCode},
        {"currentProvince", &D::currentProvince},
        {"currentProvinceCode", &D::currentProvinceCode},
        {"isUSCitizen", &D::isUSCitizen},
        {"isUseCurAddress", &D::isUseCurAddress},
        {"uses", &D::uses},
    }};
    return table;
}

LeadInfoResponseModel41::Data LeadInfoResponseModel41::Data::fromJson(const Json &json)
{
    Data data;
    readRecord(json, "data", data, fields());
    // Looks in the JSON and not at data.id, because the parsed value alone does not tell whether
    // the key was there.
    const auto id = json.find("id");
    // Absent and null are refused alike; the value itself is not examined here. The exception
    // leaves before the envelope is read, so the caller gets no status or message from such an
    // answer.
    if (id == json.end() || id->is_null())
        throw ApiError(QStringLiteral("key \"id\" is missing"));
    return data;
}

LeadInfoResponseModel41 LeadInfoResponseModel41::fromJson(const Json &json)
{
    const JsonReader reader(json);
    LeadInfoResponseModel41 model;
    model.data = Data::fromJson(reader.object("data"));
    readEnvelope(reader, model);
    return model;
}

Json LeadInfoResponseModel41::toJson() const
{
    Json json = Json::object();
    writeEnvelope(json);
    json["data"] = data.toJson();
    return json;
}

} // namespace ekyc
