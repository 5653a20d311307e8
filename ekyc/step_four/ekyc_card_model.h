#pragma once

#include "ekyc/apis/models/response/card_info_response_model.h"

#include <QList>
#include <QVariantMap>

namespace ekyc {

/// One offered card as the card controls show it: its place in the offer, name, description,
/// picture file name and type, and the card itself for its feature blocks.
struct EKycCardModel
{
    int index = 0;
    QString cardName;
    Json cardDescription = Json::array();
    QString cardImage;
    QString cardType;
    EKycCard card;

    /// The cards in their order, each at its position.
    static QList<EKycCardModel> fromCards(const QList<EKycCard> &cards);
    /// "index", "cardName", "cardDescription", "cardImage" and "cardType"; not the card.
    Json toJson() const;
    /// What QML reads: the JSON form and the card under "card".
    QVariantMap toMap() const;
};

} // namespace ekyc
