#pragma once

#include "ekyc/apis/models/response/base_response_model.h"

#include <QString>

namespace ekyc {

/// Answer of a booking: the envelope and the booking record (only the status is used).
struct SelectAccountResponseModel : BaseResponseModel
{
    /// The booking as the backend stored it.
    struct Data
    {
        qint64 id = 0;
        QString accountNumber;
        QString status;
        QString createdDate;
        QString updatedDate;
        QString alCode;

        static Data fromJson(const Json &json);
        Json toJson() const;
    };

    Data data;

    static SelectAccountResponseModel fromJson(const Json &json);
    Json toJson() const;
};

} // namespace ekyc
