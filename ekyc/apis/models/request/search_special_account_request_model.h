#pragma once

#include <QString>

namespace ekyc {

/// Search body for special account numbers: the length range and the trailing digits.
struct SearchSpecialAccountRequestModel
{
    QString range;
    QString suffix;
    bool isPhone = false;

    /// The encoded JSON body, keys in declaration order.
    QString toJson() const;
};

} // namespace ekyc
