#pragma once

#include "ekyc/apis/models/record_fields.h"
#include "ekyc/apis/models/response/base_response_model.h"

#include <QString>

namespace ekyc {

/// Lead data that pre-fills step 4.1 ("get-lead"); also tells the success event whether the
/// customer already banks with the bank.
struct LeadInfoResponseModel41 : BaseResponseModel
{
    struct Data
    {
        /// Unlike the other integers of the answers, it must be present.
        qint64 id = 0;
        QString lastStepName;
        QString type;
        QString channel;
        QString daoSale;
        QString t24FullName;
        QString status;
        QString phone;
        QString pid;
        QString email;
        QString dob;
        QString fullName;
        QString createdDate;
        QString updatedDate;
        QString pidIssueDate;
        QString pidIssueLoc;
        /// "true" for a customer who already banks with the bank.
        QString isEtb;
        QString gender;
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
        bool isUSCitizen = false;
        bool isUseCurAddress = true;
        QString uses;

        static RecordFields<Data> fields();
        static Data fromJson(const Json &json);
        Json toJson() const { return writeRecord(*this, fields()); }
    };

    Data data;

    static LeadInfoResponseModel41 fromJson(const Json &json);
    Json toJson() const;
};

} // namespace ekyc
