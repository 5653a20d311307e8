/*
 * Serialises the booking choice to compact JSON, with the account number as a string, which keeps
 * leading zeros.
 */
#include "ekyc/apis/models/request/select_special_account_request_model.h"

#include "ekyc/apis/json_reader.h"

namespace ekyc {

QString SelectSpecialAccountRequestModel::toJson() const
{
    Json json = Json::object();
    json["accountNumber"] = accountNumber.toStdString();
    json["isPhone"] = isPhone;
    return QString::fromStdString(json.dump());
}

} // namespace ekyc
