#pragma once

#include "ekyc/apis/models/record_fields.h"

#include <QString>

namespace ekyc {

/// The step-4.2 form: debit and virtual card, security answer, delivery address or branch, the
/// branch for transactions, online-banking user name, e-mail and staff referral code.
///
/// The debit-card and virtual-card answers are plain flags here: an answer the lead has not given
/// yet is false in the form, and the questions' own state (-1 while unanswered) keeps the form
/// from being sent until the customer answers.
struct FourPointTwoRequestModel
{
    QString answerQuestion;
    QString cardRegister;
    QString daoCode;
    QString email;
    QString emailRegisterOrin;
    bool isReceiveAtHome = false;
    bool isRegisterCard = false;
    bool isRegisterCardVirtual = false;
    QString receiveAtHomeDetail;
    QString receiveAtHomeDistrict;
    QString receiveAtHomeDistrictCode;
    QString receiveAtHomeProvince;
    QString receiveAtHomeProvinceCode;
    QString receiveAtHomeWards;
    QString receiveAtHomeWardsCode;
    QString receiveCardBranchCode;
    QString secretQuestion;
    QString userNameRegisterOrin;
    QString receiveCardBranchAddress;
    QString receiveCardBranchProvince;
    QString receiveCardBranchProvinceCode;
    QString receiveCardBranchDistrict;
    QString receiveCardBranchDistrictCode;
    QString receiveCardBranchName;

    /// The keys in wire order.
    static RecordFields<FourPointTwoRequestModel> fields();

    Json toJsonObject() const { return writeRecord(*this, fields()); }
    /// The encoded JSON body, every key written.
    QString toJson() const;
};

} // namespace ekyc
