#pragma once

#include "ekyc/apis/models/response/base_response_model.h"

#include <QString>

namespace ekyc {

/// Answer of the front-side photograph: the envelope and what the backend read from the card.
struct CaptureFrontResponseModel : BaseResponseModel
{
    /// The card's front as read by the backend; the review screens show pid, name, dob and doe.
    struct Data
    {
        QString pid;
        QString name;
        QString dob;
        QString doe;
        QString address;
        QString message;
        qint64 code = 0;
        QString croppedImage;
        QString home;
        QString nationality;
        QString phone;
        QString requestId;
        QString residentialDistrict;
        QString residentialDistrictCode;
        QString residentialProvince;
        QString residentialProvinceCode;
        QString residentialStreet;
        QString residentialWard;
        QString residentialWardCode;
        QString sessionId;
        QString sex;
        QString type;
        QString typeNew;

        static Data fromJson(const Json &json);
        Json toJson() const;
    };

    Data data;

    static CaptureFrontResponseModel fromJson(const Json &json);
    Json toJson() const;
};

} // namespace ekyc
