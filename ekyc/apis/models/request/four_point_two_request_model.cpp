/*
 * Maps the form's text and flag members to their JSON keys in a static table that toJson writes
 * out through writeRecord. The same rows serve readRecord and setRecordField, so a renamed key
 * changes reading, writing and field edits together. Members left at their defaults are written as
 * "" or false, not dropped.
 */
#include "ekyc/apis/models/request/four_point_two_request_model.h"

#include <array>

namespace ekyc {

RecordFields<FourPointTwoRequestModel> FourPointTwoRequestModel::fields()
{
    using M = FourPointTwoRequestModel;
    // The key answerQuestion must stay spelled as in maskSecrets, which compares key names
    // exactly; under another name the answer would appear in logged bodies. Row order sets the
    // order of the keys in the body, and the span returned below needs this storage to outlive the
    // call.
    static const std::array<RecordField<M>, 24> table{{
        {"answerQuestion", &M::answerQuestion},
        {"cardRegister", &M::cardRegister},
        {"daoCode", &M::daoCode},
        {"email", &M::email},
        {"emailRegisterOrin", &M::emailRegisterOrin},
        {"isReceiveAtHome", &M::isReceiveAtHome},
        {"isRegisterCard", &M::isRegisterCard},
        {"isRegisterCardVirtual", &M::isRegisterCardVirtual},
        {"receiveAtHomeDetail", &M::receiveAtHomeDetail},
        {"receiveAtHomeDistrict", &M::receiveAtHomeDistrict},
        {"receiveAtHomeDistrictCode", &M::receiveAtHomeDistrictCode},
        {"receiveAtHomeProvince", &M::receiveAtHomeProvince},
        {"receiveAtHomeProvinceCode", &M::receiveAtHomeProvinceCode},
        {"receiveAtHomeWards", &M::receiveAtHomeWards},
        {"receiveAtHomeWardsCode", &M::receiveAtHomeWardsCode},
        {"receiveCardBranchCode", &M::receiveCardBranchCode},
        {"secretQuestion", &M::secretQuestion},
        {"userNameRegisterOrin", &M::userNameRegisterOrin},
        {"receiveCardBranchAddress", &M::receiveCardBranchAddress},
        {"receiveCardBranchProvince", &M::receiveCardBranchProvince},
        {"receiveCardBranchProvinceCode", &M::receiveCardBranchProvinceCode},
        {"receiveCardBranchDistrict", &M::receiveCardBranchDistrict},
        {"receiveCardBranchDistrictCode", &M::receiveCardBranchDistrictCode},
        {"receiveCardBranchName", &M::receiveCardBranchName},
    }};
    return table;
}

QString FourPointTwoRequestModel::toJson() const
{
    return QString::fromStdString(toJsonObject().dump());
}

} // namespace ekyc
