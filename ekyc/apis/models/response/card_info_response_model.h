#pragma once

#include "ekyc/apis/models/response/base_response_model.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ekyc {

/// One feature block of a card: a heading and its bullet lines.
struct DescriptionNew
{
    QStringList content;
    QString title;

    /// Fails only when `json` is not an object. A "content" or "title" of the wrong kind leaves
    /// the block without lines (and a title of the wrong kind without a heading).
    static DescriptionNew fromJson(const Json &json);
    Json toJson() const;
};

/// One debit card offered to the customer.
struct EKycCard
{
    QList<DescriptionNew> descriptionNew;
    QString cardType;
    QString title;
    QString urlImg;
    /// A second description list of any JSON values; carried along, never shown.
    Json description = Json::array();

    /// A "descriptionNew" that is not a list of objects fails. The keys after it are read in wire
    /// order, and the first one of the wrong kind ends the card quietly: it and the keys after it
    /// keep their empty values.
    static EKycCard fromJson(const Json &json);
    Json toJson() const;
};

/// Answer of the card information ("cardInfo"): the debit cards in display order.
struct CardInfoResponseModel : BaseResponseModel
{
    struct Data
    {
        /// Wire key "cards".
        QList<EKycCard> lstCard;

        static Data fromJson(const Json &json);
        Json toJson() const;
    };

    Data data;

    static CardInfoResponseModel fromJson(const Json &json);
    Json toJson() const;
};

} // namespace ekyc
