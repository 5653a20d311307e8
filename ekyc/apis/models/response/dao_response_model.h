#pragma once

#include "ekyc/apis/models/record_fields.h"
#include "ekyc/apis/models/response/base_response_model.h"

#include <QString>

namespace ekyc {

/// Answer of the staff lookup by referral code ("daoInfo"); an empty name means not found.
struct DAOResponseModel : BaseResponseModel
{
    struct Data
    {
        qint64 id = 0;
        QString name;
        QString area;
        QString deliveryPoint;
        QString deptLevel;
        QString deptParent;
        QString misId;
        QString HHCompany;
        QString HHBName;
        QString LDCoCode;

        static RecordFields<Data> fields();
        static Data fromJson(const Json &json);
        Json toJson() const { return writeRecord(*this, fields()); }
    };

    Data data;

    static DAOResponseModel fromJson(const Json &json);
    Json toJson() const;
};

} // namespace ekyc
