#pragma once

#include "ekyc/apis/models/record_fields.h"
#include "ekyc/apis/models/response/base_response_model.h"

#include <QString>

#include <optional>

namespace ekyc {

/// Lead data that pre-fills step 4.2 ("leadInfo"): delivery address, card answers, user name,
/// e-mail, referral code, and what the 4.2 screen shows (account, fee, name on the card).
struct LeadInfoResponseModel : BaseResponseModel
{
    struct Data
    {
        /// A text here, unlike the number of the other answers.
        QString id;
        QString lastStepName;
        QString lastStepCode;
        QString isEtb;
        QString status;
        QString kycStatus;
        QString kycStatusCreateDate;
        QString kss1Status;
        QString kss2Status;
        QString pid;
        QString dob;
        QString gender;
        QString fullName;
        QString createdDate;
        QString updatedDate;
        QString caStatus;
        QString alCode;
        QString receiveAtHomeProvince;
        QString receiveAtHomeProvinceCode;
        QString receiveAtHomeDistrict;
        QString receiveAtHomeDistrictCode;
        QString receiveAtHomeWards;
        QString receiveAtHomeWardsCode;
        QString receiveAtHomeDetail;
        QString isQuentaEmailExist;
        QString uses;
        QString companyCif;
        QString pidIssueDate;
        QString pidIssueLoc;
        /// "SPECIAL" when the account number is a booked special number.
        QString type;
        QString phone;
        QString email;
        QString residentialAddress;
        QString residentialWard;
        QString residentialWardCode;
        QString residentialDistrict;
        QString residentialDistrictCode;
        QString residentialProvince;
        QString residentialProvinceCode;
        QString currentAddress;
        QString currentWard;
        QString currentWardCode;
        QString currentDistrict;
        QString currentDistrictCode;
        QString currentProvince;
        QString currentProvinceCode;
        QString accountNumber;
        QString receiveCardBranchCode;
        QString receiveCardBranchProvince;
        QString receiveCardBranchProvinceCode;
        QString receiveCardBranchDistrict;
        QString receiveCardBranchDistrictCode;
        QString receiveCardBranchName;
        QString receiveCardBranchAddress;
        /// The debit-card answer; empty while the customer has not given one.
        std::optional<bool> isRegisterCard;
        bool isReceiveAtHome = true;
        QString cardRegister;
        QString userNameRegisterOrin;
        QString emailRegisterOrin;
        /// The referral code, unless it is the digital channel's own code "19655".
        QString daoCode;
        /// The referral code when `daoCode` is "19655".
        QString introducer;
        QString secretQuestion = QStringLiteral("SQM");
        QString answerQuestion;
        /// Whether the lead carries an online-banking user name of its own.
        bool isQuentaUserNamelExist = false;
        bool isCanRegisterCardVirtual = false;
        QString nameInCard;
        /// The virtual-card answer; empty while the customer has not given one.
        std::optional<bool> isRegisterCardVirtual;
        QString onlineFeeAmount;
        QString feeCurrency;
        /// Chooses the delivery address: the permanent one when true, else the current one.
        bool isUseCurAddress = false;

        static RecordFields<Data> fields();
        static Data fromJson(const Json &json);
        Json toJson() const { return writeRecord(*this, fields()); }
    };

    Data data;

    static LeadInfoResponseModel fromJson(const Json &json);
    Json toJson() const;
};

} // namespace ekyc
