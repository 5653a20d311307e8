/*
 * Builds the search body in an insertion-ordered JSON object, so the order of the assignments
 * fixes the key order.
 */
#include "ekyc/apis/models/request/search_special_account_request_model.h"

#include "ekyc/apis/json_reader.h"

namespace ekyc {

QString SearchSpecialAccountRequestModel::toJson() const
{
    Json json = Json::object();
    // Sent as text, even when empty.
    json["range"] = range.toStdString();
    json["suffix"] = suffix.toStdString();
    json["isPhone"] = isPhone;
    return QString::fromStdString(json.dump());
}

} // namespace ekyc
