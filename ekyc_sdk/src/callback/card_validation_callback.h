#pragma once

#include "ekyc_sdk/src/card_validation/card_validation_class.h"
#include "ekyc_sdk/src/utils/rgba_image.h"

namespace ekyc_sdk {

/// What a capture screen implements to receive the result of one card check.
class CardValidationCallBack
{
public:
    virtual ~CardValidationCallBack() = default;
    /// The crop under the guide frame, its class and whether it is accepted.
    virtual void takePicture(const RgbaImage &image, CardValidationClass cardClass,
                             bool accepted) = 0;
};

} // namespace ekyc_sdk
