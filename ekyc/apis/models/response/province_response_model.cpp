/*
 * Converts the nested province lists between JSON and value structs. Parsing runs from the top
 * down: the answer hands its "data" object to Data::fromJson, and each level passes the fromJson
 * of its child type to the reader's list call, so provinces pull in districts, which pull in wards
 * and branches. Writing mirrors this through toJson and writeList. Both directions spell out the
 * same keys separately, so a key changed in one must be changed in the other.
 */
#include "ekyc/apis/models/response/province_response_model.h"

namespace ekyc {
namespace {

// Works for any item type that has a toJson. It starts from an explicit array, so an empty list is
// written as [] instead of being left out.
template <typename T> Json writeList(const QList<T> &items)
{
    Json list = Json::array();
    for (const T &item : items)
        list.push_back(item.toJson());
    return list;
}

} // namespace

WardsInfos WardsInfos::fromJson(const Json &json)
{
    // The braces below fill the struct by position, in the order the header declares the members.
    // All four are texts, so reordering the members would still compile and silently swap values.
    const JsonReader reader(json, "ward");
    return {reader.text("wardName"), reader.text("wardCode"), reader.text("wardType"),
            reader.text("wardId")};
}

Json WardsInfos::toJson() const
{
    Json json = Json::object();
    json["wardName"] = wardName.toStdString();
    json["wardCode"] = wardCode.toStdString();
    json["wardType"] = wardType.toStdString();
    json["wardId"] = wardId.toStdString();
    return json;
}

BranchInfos BranchInfos::fromJson(const Json &json)
{
    // Filled by position like a ward, so the order here must follow the declaration in the header.
    const JsonReader reader(json, "branch");
    return {reader.text("branchName"), reader.text("branchCode"), reader.text("branchType"),
            reader.text("branchAddress")};
}

Json BranchInfos::toJson() const
{
    Json json = Json::object();
    json["branchName"] = branchName.toStdString();
    json["branchCode"] = branchCode.toStdString();
    json["branchType"] = branchType.toStdString();
    json["branchAddress"] = branchAddress.toStdString();
    return json;
}

DistrictsInfos DistrictsInfos::fromJson(const Json &json)
{
    const JsonReader reader(json, "district");
    DistrictsInfos district;
    district.districtName = reader.text("districtName");
    district.districtCode = reader.text("districtCode");
    district.districtType = reader.text("districtType");
    // Both lists are read whichever kind of province list was requested; nothing here tells the
    // two kinds apart.
    district.wardsInfos = reader.list("wardsInfos", WardsInfos::fromJson);
    district.branchInfos = reader.list("branchInfos", BranchInfos::fromJson);
    return district;
}

Json DistrictsInfos::toJson() const
{
    Json json = Json::object();
    json["districtName"] = districtName.toStdString();
    json["districtCode"] = districtCode.toStdString();
    json["districtType"] = districtType.toStdString();
    // Both keys are written even when a list is empty: two wards and no branches give a
    // "wardsInfos" array of two objects and "branchInfos" as [].
    json["wardsInfos"] = writeList(wardsInfos);
    json["branchInfos"] = writeList(branchInfos);
    return json;
}

ProvinceInfos ProvinceInfos::fromJson(const Json &json)
{
    const JsonReader reader(json, "province");
    ProvinceInfos province;
    province.provinceName = reader.text("provinceName");
    province.provinceCode = reader.text("provinceCode");
    province.provinceType = reader.text("provinceType");
    province.districtsInfos = reader.list("districtsInfos", DistrictsInfos::fromJson);
    // These are the branches directly under the province, kept apart from the ones inside each
    // district; the two are neither merged nor compared.
    province.branchInfos = reader.list("branchInfos", BranchInfos::fromJson);
    return province;
}

Json ProvinceInfos::toJson() const
{
    Json json = Json::object();
    json["provinceName"] = provinceName.toStdString();
    json["provinceCode"] = provinceCode.toStdString();
    json["provinceType"] = provinceType.toStdString();
    json["districtsInfos"] = writeList(districtsInfos);
    json["branchInfos"] = writeList(branchInfos);
    return json;
}

ProvinceResponseModel::Data ProvinceResponseModel::Data::fromJson(const Json &json)
{
    const JsonReader reader(json, "data");
    return {reader.list("provinceInfos", ProvinceInfos::fromJson)};
}

Json ProvinceResponseModel::Data::toJson() const
{
    Json json = Json::object();
    json["provinceInfos"] = writeList(provinceInfos);
    return json;
}

ProvinceResponseModel ProvinceResponseModel::fromJson(const Json &json)
{
    const JsonReader reader(json);
    ProvinceResponseModel model;
    // The lists are parsed before the status texts, so a bad entry in them fails the answer before
    // its status is looked at.
    model.data = Data::fromJson(reader.object("data"));
    model.status = reader.text("status");
    model.code = reader.text("code");
    // The message is kept as received, without the shortening that shownText applies in other
    // answers.
    model.message = reader.text("message");
    return model;
}

Json ProvinceResponseModel::toJson() const
{
    Json json = Json::object();
    json["status"] = status.toStdString();
    json["code"] = code.toStdString();
    json["message"] = message.toStdString();
    json["data"] = data.toJson();
    return json;
}

} // namespace ekyc
