#pragma once

#include "ekyc/apis/models/record_fields.h"

#include <QString>

namespace ekyc {

/// The step-4.1 form: gender, the US-person answer, permanent and current address, purpose.
struct FourPointOneRequestModel
{
    QString gender;
    bool isUSCitizen = false;
    QString residentialProvince;
    QString residentialProvinceCode;
    QString residentialDistrict;
    QString residentialDistrictCode;
    QString residentialWard;
    QString residentialWardCode;
    QString residentialAddress;
    bool isUseCurAddress = false;
    QString currentProvince;
    QString currentDistrict;
    QString currentWard;
    QString currentProvinceCode;
    QString currentDistrictCode;
    QString currentWardCode;
    QString currentAddress;
    QString uses;

    /// The keys in wire order (names before codes for the current address, as the backend
    /// takes them).
    static RecordFields<FourPointOneRequestModel> fields();

    Json toJsonObject() const { return writeRecord(*this, fields()); }
    /// The encoded JSON body, every key written.
    QString toJson() const;
};

} // namespace ekyc
