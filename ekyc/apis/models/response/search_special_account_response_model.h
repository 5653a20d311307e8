#pragma once

#include "ekyc/apis/models/response/base_response_model.h"

#include <QList>
#include <QString>

#include <array>

namespace ekyc {

/// Answer of the special-number search: the envelope (every text required) and the offered
/// numbers grouped by account length.
struct SearchSpecialAccountResponseModel : BaseResponseModel
{
    /// One offered number with its fees; the fees are decimal VND texts.
    struct DataItem
    {
        QString account;
        QString onlineFeeAmount;
        QString offlineFeeAmount;
        QString feeCurrency;
        double vatAmount = 0.0;
        QString vipCode;

        static DataItem fromJson(const Json &json);
        Json toJson() const;
    };

    /// The thirteen length groups `vip3` … `vip15`.
    struct Data
    {
        static constexpr int shortestLength = 3;
        static constexpr int longestLength = 15;
        static constexpr int groupCount = longestLength - shortestLength + 1;

        std::array<QList<DataItem>, groupCount> groups;

        /// The group of numbers `length` long (3 to 15).
        const QList<DataItem> &group(int length) const
        {
            return groups.at(length - shortestLength);
        }
        QList<DataItem> &group(int length) { return groups.at(length - shortestLength); }

        static Data fromJson(const Json &json);
        Json toJson() const;
    };

    Data data;

    static SearchSpecialAccountResponseModel fromJson(const Json &json);
    Json toJson() const;
};

} // namespace ekyc
