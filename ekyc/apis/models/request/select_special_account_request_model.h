#pragma once

#include <QString>

namespace ekyc {

/// Booking body: an offered special number, or the customer's phone number as account number.
struct SelectSpecialAccountRequestModel
{
    QString accountNumber;
    bool isPhone = false;

    /// The encoded JSON body, keys in declaration order.
    QString toJson() const;
};

} // namespace ekyc
