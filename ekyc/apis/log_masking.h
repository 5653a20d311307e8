#pragma once

#include <QString>
#include <QStringView>

namespace ekyc {

/// The keys whose values never reach the log: the access token, the one-time codes, the card's
/// security answer and number, and the customer's personal data (identity number, names, date
/// of birth, addresses, phone numbers, e-mail addresses, the online-banking user name, which is
/// often the phone number). The referral staff member's name too.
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
    u"userNameRegisterOrin",
    u"vodUserName",
};

/// Replaces the values of the keys above in a logged body with "***", at any depth.
///
/// Works on the text itself rather than on parsed JSON, so the rest of the body is logged exactly
/// as it came and a truncated or otherwise broken JSON body is masked too.
QString maskSecrets(QStringView body);

/// Replaces every run of nine or more digits in a logged text with "***": a server's message may
/// name the customer's phone or identity number ("… gửi về số điện thoại 0912345678.").
QString maskNumbersInText(QStringView text);

} // namespace ekyc
