#pragma once

#include "ekyc/apis/models/response/base_response_model.h"

#include <QString>

namespace ekyc {

/// Answer of the liveness video: the envelope and two issue fields nothing reads.
struct CaptureLivenessResponseModel : BaseResponseModel
{
    struct Data
    {
        QString issueDate;
        QString issueLoc;

        static Data fromJson(const Json &json);
        Json toJson() const;
    };

    Data data;

    static CaptureLivenessResponseModel fromJson(const Json &json);
    Json toJson() const;
};

} // namespace ekyc
