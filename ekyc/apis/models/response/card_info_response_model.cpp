/*
 * Parses the list of debit cards with two degrees of strictness and writes it back.
 * CardInfoResponseModel hands "data" to Data, which builds cards from the entries of "cards", and
 * a card builds its blocks from "descriptionNew". The structure goes through JsonReader, where the
 * wrong kind is a failure, while the texts inside blocks and cards go through the optional
 * helpers, where a wrong kind costs only some of the display fields.
 */
#include "ekyc/apis/models/response/card_info_response_model.h"

#include <optional>

namespace ekyc {
namespace {

/// The text under `key`: "" when absent or null, nothing when it is of another kind.
std::optional<QString> optionalText(const Json &json, const char *key)
{
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return QString();
    if (!it->is_string())
        return std::nullopt;
    // get_ref throws on any other kind, so the is_string check has to come first.
    return QString::fromStdString(it->get_ref<const std::string &>());
}

/// The bullet lines under "content": empty when absent or null, nothing when it is not a list
/// of texts.
std::optional<QStringList> optionalLines(const Json &json)
{
    const auto it = json.find("content");
    if (it == json.end() || it->is_null())
        return QStringList();
    if (!it->is_array())
        return std::nullopt;
    QStringList lines;
    for (const Json &line : *it) {
        // One entry that is not a text discards the lines already collected: ["a", 5] gives
        // nothing, not ["a"].
        if (!line.is_string())
            return std::nullopt;
        lines.append(QString::fromStdString(line.get_ref<const std::string &>()));
    }
    return lines;
}

} // namespace

DescriptionNew DescriptionNew::fromJson(const Json &json)
{
    // Rejects a block that is not an object; the two helpers below would take such a value for one
    // without keys.
    const JsonReader reader(json, "descriptionNew item");
    DescriptionNew block;
    const std::optional<QStringList> lines = optionalLines(json);
    const std::optional<QString> title = optionalText(json, "title");
    block.title = title.value_or(QString());
    // Lines need a title of the right kind too: title 7 with content ["a"] leaves both empty,
    // while an absent title keeps ["a"].
    if (lines && title)
        block.content = *lines;
    return block;
}

Json DescriptionNew::toJson() const
{
    Json json = Json::object();
    json["title"] = title.toStdString();
    // Starts as an array, since a default Json is null and a block without lines would be written
    // as null.
    Json lines = Json::array();
    for (const QString &line : content)
        lines.push_back(line.toStdString());
    json["content"] = std::move(lines);
    return json;
}

EKycCard EKycCard::fromJson(const Json &json)
{
    const JsonReader reader(json, "card");
    EKycCard card;
    card.descriptionNew = reader.list("descriptionNew", DescriptionNew::fromJson);

    // Each step reads one key; false stops the card there.
    const auto text = [&json](const char *key, QString *field) {
        const std::optional<QString> value = optionalText(json, key);
        // A null field pointer means the key is checked for its kind but its value is not kept.
        if (value && field)
            *field = *value;
        return value.has_value();
    };
    const auto list = [&json, &card](const char *key) {
        const auto it = json.find(key);
        if (it == json.end() || it->is_null())
            return true;
        if (!it->is_array())
            return false;
        card.description = *it;
        return true;
    };
    // Short-circuit evaluation is the reading order.
    (void)(text("cardType", &card.cardType) && text("title", &card.title) &&
           text("subTitle", nullptr) && text("urlImg", &card.urlImg) && list("description") &&
           text("subTitleNewCard", nullptr) && text("descriptionInfoCard", nullptr) &&
           text("subTitleInfoCard", nullptr) && text("instructionLink", nullptr));
    // For example, a numeric "subTitle" keeps cardType and title but leaves urlImg "" and
    // description [].
    return card;
}

Json EKycCard::toJson() const
{
    Json json = Json::object();
    Json blocks = Json::array();
    for (const DescriptionNew &block : descriptionNew)
        blocks.push_back(block.toJson());
    json["descriptionNew"] = std::move(blocks);
    json["cardType"] = cardType.toStdString();
    json["title"] = title.toStdString();
    json["urlImg"] = urlImg.toStdString();
    json["description"] = description;
    return json;
}

CardInfoResponseModel::Data CardInfoResponseModel::Data::fromJson(const Json &json)
{
    const JsonReader reader(json, "data");
    Data data;
    data.lstCard = reader.list("cards", EKycCard::fromJson);
    return data;
}

Json CardInfoResponseModel::Data::toJson() const
{
    Json cards = Json::array();
    for (const EKycCard &card : lstCard)
        cards.push_back(card.toJson());
    Json json = Json::object();
    json["cards"] = std::move(cards);
    return json;
}

CardInfoResponseModel CardInfoResponseModel::fromJson(const Json &json)
{
    const JsonReader reader(json);
    CardInfoResponseModel model;
    model.data = Data::fromJson(reader.object("data"));
    readEnvelope(reader, model);
    return model;
}

Json CardInfoResponseModel::toJson() const
{
    Json json = Json::object();
    writeEnvelope(json);
    json["data"] = data.toJson();
    return json;
}

} // namespace ekyc
