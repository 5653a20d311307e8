#pragma once

#include "ekyc/apis/models/response/base_response_model.h"

namespace ekyc {

/// Answer to declining a special number: the envelope alone.
struct StepTwoUnSelectSpecialAccountResponseModal : BaseResponseModel
{
    static StepTwoUnSelectSpecialAccountResponseModal fromJson(const Json &json)
    {
        StepTwoUnSelectSpecialAccountResponseModal model;
        readEnvelope(JsonReader(json), model);
        return model;
    }
};

} // namespace ekyc
