/*
 * Numbers the offered cards and converts each to JSON, from which the QML map is made, so a key
 * added to toJson reaches QML too.
 */
#include "ekyc/step_four/ekyc_card_model.h"

#include "ekyc/step_four/json_variant.h"

namespace ekyc {

QList<EKycCardModel> EKycCardModel::fromCards(const QList<EKycCard> &cards)
{
    QList<EKycCardModel> models;
    models.reserve(cards.size());
    for (qsizetype i = 0; i < cards.size(); ++i) {
        const EKycCard &card = cards[i];
        // Values are matched to fields by position: swapping two string fields in the struct would
        // still compile but mix up their contents.
        models.append({int(i), card.title, card.description, card.urlImg, card.cardType, card});
    }
    return models;
}

Json EKycCardModel::toJson() const
{
    Json json = Json::object();
    json["index"] = index;
    json["cardName"] = cardName.toStdString();
    json["cardDescription"] = cardDescription;
    json["cardImage"] = cardImage.toStdString();
    json["cardType"] = cardType.toStdString();
    return json;
}

QVariantMap EKycCardModel::toMap() const
{
    QVariantMap map = jsonToVariant(toJson()).toMap();
    map.insert(QStringLiteral("card"), jsonToVariant(card.toJson()));
    return map;
}

} // namespace ekyc
