/*
 * Reads and writes the answer of a number search, whose items sit in one JSON array per account
 * length. Both directions loop over the same range of lengths and build the key with groupKey,
 * which keeps the JSON keys in step with the slots of the groups array.
 */
#include "ekyc/apis/models/response/search_special_account_response_model.h"

#include "ekyc/apis/shown_text.h"

#include <string>

namespace ekyc {
namespace {

// Length 3 gives "vip3", which lives in slot 3 - 3 = 0; length 15 gives "vip15" in slot 12.
std::string groupKey(int length)
{
    return "vip" + std::to_string(length);
}

} // namespace

SearchSpecialAccountResponseModel::DataItem
SearchSpecialAccountResponseModel::DataItem::fromJson(const Json &json)
{
    const JsonReader reader(json, "data item");
    DataItem item;
    item.account = reader.text("account");
    item.onlineFeeAmount = reader.text("onlineFeeAmount");
    item.offlineFeeAmount = reader.text("offlineFeeAmount");
    item.feeCurrency = reader.text("feeCurrency");
    // The VAT is held as a floating-point number, while the two fees stay texts and so keep the
    // exact digits they came with.
    item.vatAmount = reader.real("vatAmount");
    item.vipCode = reader.text("vipCode");
    return item;
}

Json SearchSpecialAccountResponseModel::DataItem::toJson() const
{
    Json json = Json::object();
    json["account"] = account.toStdString();
    json["onlineFeeAmount"] = onlineFeeAmount.toStdString();
    json["offlineFeeAmount"] = offlineFeeAmount.toStdString();
    json["feeCurrency"] = feeCurrency.toStdString();
    json["vatAmount"] = vatAmount;
    json["vipCode"] = vipCode.toStdString();
    return json;
}

SearchSpecialAccountResponseModel::Data
SearchSpecialAccountResponseModel::Data::fromJson(const Json &json)
{
    const JsonReader reader(json, "data");
    Data data;
    // The bounds must match the array size, because group() uses at(), which throws for a length
    // outside 3 to 15.
    for (int length = shortestLength; length <= longestLength; ++length)
        data.group(length) = reader.list(groupKey(length), DataItem::fromJson);
    return data;
}

Json SearchSpecialAccountResponseModel::Data::toJson() const
{
    Json json = Json::object();
    for (int length = shortestLength; length <= longestLength; ++length) {
        Json items = Json::array();
        for (const DataItem &item : group(length))
            items.push_back(item.toJson());
        // An empty group still gets its key with [], so the output has all thirteen keys.
        json[groupKey(length)] = std::move(items);
    }
    return json;
}

SearchSpecialAccountResponseModel SearchSpecialAccountResponseModel::fromJson(const Json &json)
{
    const JsonReader reader(json);
    SearchSpecialAccountResponseModel model;
    // Unlike most answers, the envelope texts of a search carry no defaults.
    model.status = reader.requireText("status");
    model.code = reader.requireText("code");
    // The message is cut on reading, so toJson writes the shortened text when the original was
    // over 300 characters.
    model.message = shownText(reader.requireText("message"));
    model.path = reader.requireText("path");
    model.requestId = reader.requireText("requestId");
    model.data = Data::fromJson(reader.object("data"));
    return model;
}

Json SearchSpecialAccountResponseModel::toJson() const
{
    Json json = Json::object();
    writeEnvelope(json);
    json["data"] = data.toJson();
    return json;
}

} // namespace ekyc
