#pragma once

#include "ekyc/apis/models/response/base_response_model.h"
#include "ekyc/apis/models/response/step_one_response_model.h"

namespace ekyc {

/// Result of the step-one OTP confirmation: the envelope with a required "path", and lead data.
struct StepOneConfirmOTPResponseModel : BaseResponseModel
{
    /// The confirmed lead: its id, then the fields of a step-one answer's data.
    struct Data : StepOneResponseModel::Data
    {
        qint64 id = 0;

        static Data fromJson(const Json &json);
        Json toJson() const;
    };

    Data data;

    static StepOneConfirmOTPResponseModel fromJson(const Json &json);
    Json toJson() const;
};

} // namespace ekyc
