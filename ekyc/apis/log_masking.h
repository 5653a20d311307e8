#pragma once

#include <QString>
#include <QStringView>

namespace ekyc {

/// The keys whose values never reach the log: the access token, the one-time codes, the card's
/// security answer and number, and the customer's personal data (identity number, names, date
/// of birth, addresses, phone numbers, e-mail addresses). The referral staff member's name too.
inline constexpr QStringView maskedLogKeys[] = {
    u"jwt",
    u"otp",
    u"answerQuestion",
    u"debitCardNumber",
    u"pid",
    u"fullName",
    u"name",
    u"nameInCard",
    u"dob",
    u"address",
    u"home",
    u"currentAddress",
    u"residentialAddress",
    u"residentialStreet",
    u"receiveAtHomeDetail",
    u"addressReceiveCard",
    u"phone",
    u"phoneDB",
    u"phoneInput",
    u"phoneT24",
    u"email",
    u"emailRegisterOrin",
};

/// Replaces the values of the keys above in a logged body with "***", at any depth.
///
/// Works on the text itself rather than on parsed JSON, so the rest of the body is logged exactly
/// as it came and a truncated or otherwise broken JSON body is masked too.
QString maskSecrets(QStringView body);

} // namespace ekyc
