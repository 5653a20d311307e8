/*
 * Maps the 70 keys of the lead record to typed members through a single table and adds the
 * envelope around them. LeadInfoResponseModel::fromJson takes the "data" object out of the root
 * and gives it to Data::fromJson, which lets readRecord fill a default Data from the table; toJson
 * goes the other way through writeRecord. Because both directions use fields(), a key cannot be
 * read under one name and written under another.
 */
#include "ekyc/apis/models/response/lead_info_response_model.h"

#include <array>

namespace ekyc {

RecordFields<LeadInfoResponseModel::Data> LeadInfoResponseModel::Data::fields()
{
    using D = Data;
    // The text is the wire key and the pointer the member it fills, so a member can be renamed
    // freely while a key has to stay as the backend spells it, "isQuentaUserNamelExist" and the
    // plural "receiveAtHomeWards" included. The members are of three types, QString, bool and
    // std::optional<bool>, and a row carries the type in its pointer. A row added without raising
    // 70 does not compile.
    static const std::array<RecordField<D>, 70> table{{
        {"id", &D::id},
        {"lastStepName", &D::lastStepName},
        {"lastStepCode", &D::lastStepCode},
        {"isEtb", &D::isEtb},
        {"status", &D::status},
        {"kycStatus", &D::kycStatus},
        {"kycStatusCreateDate", &D::kycStatusCreateDate},
        {"kss1Status", &D::kss1Status},
        {"kss2Status", &D::kss2Status},
        {"pid", &D::pid},
        {"dob", &D::dob},
        {"gender", &D::gender},
        {"fullName", &D::fullName},
        {"createdDate", &D::createdDate},
        {"updatedDate", &D::updatedDate},
        {"caStatus", &D::caStatus},
        {"alCode", &D::alCode},
        {"receiveAtHomeProvince", &D::receiveAtHomeProvince},
        {"receiveAtHomeProvinceCode", &D::receiveAtHomeProvinceCode},
        {"receiveAtHomeDistrict", &D::receiveAtHomeDistrict},
        {"receiveAtHomeDistrictCode", &D::receiveAtHomeDistrictCode},
        {"receiveAtHomeWards", &D::receiveAtHomeWards},
        {"receiveAtHomeWardsCode", &D::receiveAtHomeWardsCode},
        {"receiveAtHomeDetail", &D::receiveAtHomeDetail},
        {"isQuentaEmailExist", &D::isQuentaEmailExist},
        {"uses", &D::uses},
        {"companyCif", &D::companyCif},
        {"pidIssueDate", &D::pidIssueDate},
        {"pidIssueLoc", &D::pidIssueLoc},
        {"type", &D::type},
        {"phone", &D::phone},
        {"email", &D::email},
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
        {"accountNumber", &D::accountNumber},
        {"receiveCardBranchCode", &D::receiveCardBranchCode},
        {"receiveCardBranchProvince", &D::receiveCardBranchProvince},
        {"receiveCardBranchProvinceCode", &D::receiveCardBranchProvinceCode},
        {"receiveCardBranchDistrict", &D::receiveCardBranchDistrict},
        {"receiveCardBranchDistrictCode", &D::receiveCardBranchDistrictCode},
        {"receiveCardBranchName", &D::receiveCardBranchName},
        {"receiveCardBranchAddress", &D::receiveCardBranchAddress},
        {"isRegisterCard", &D::isRegisterCard},
        {"isReceiveAtHome", &D::isReceiveAtHome},
        {"cardRegister", &D::cardRegister},
        {"userNameRegisterOrin", &D::userNameRegisterOrin},
        {"emailRegisterOrin", &D::emailRegisterOrin},
        {"daoCode", &D::daoCode},
        {"introducer", &D::introducer},
        {"secretQuestion", &D::secretQuestion},
        {"answerQuestion", &D::answerQuestion},
        {"isQuentaUserNamelExist", &D::isQuentaUserNamelExist},
        {"isCanRegisterCardVirtual", &D::isCanRegisterCardVirtual},
        {"nameInCard", &D::nameInCard},
        {"isRegisterCardVirtual", &D::isRegisterCardVirtual},
        {"onlineFeeAmount", &D::onlineFeeAmount},
        {"feeCurrency", &D::feeCurrency},
        {"isUseCurAddress", &D::isUseCurAddress},
    }};
    return table;
}

LeadInfoResponseModel::Data LeadInfoResponseModel::Data::fromJson(const Json &json)
{
    // Starts from the member defaults: isReceiveAtHome true, secretQuestion "SQM", both card
    // answers empty and the other flags false. Whatever readRecord does not assign keeps these
    // values, so changing a default in the struct can change how a sparse answer reads.
    Data data;
    readRecord(json, "data", data, fields());
    return data;
}

LeadInfoResponseModel LeadInfoResponseModel::fromJson(const Json &json)
{
    const JsonReader reader(json);
    LeadInfoResponseModel model;
    // The lead's own status lands in data.status and the envelope's in model.status, so code that
    // picks the wrong one still compiles and reads another value.
    model.data = Data::fromJson(reader.object("data"));
    readEnvelope(reader, model);
    return model;
}

Json LeadInfoResponseModel::toJson() const
{
    Json json = Json::object();
    writeEnvelope(json);
    json["data"] = data.toJson();
    return json;
}

} // namespace ekyc
