#pragma once

#include "ekyc_sdk/src/ai_service/card_liveness.h"
#include "ekyc_sdk/src/callback/card_validation_callback.h"
#include "ekyc_sdk/src/card_validation/card_validation_class.h"
#include "ekyc_sdk/src/utils/camera_image.h"
#include "ekyc_sdk/src/utils/result.h"
#include "ekyc_sdk/src/utils/rgba_image.h"
#include "ekyc_sdk/src/utils/sdk_config.h"

#include <memory>
#include <span>

namespace ekyc_sdk {

/// The card check of one capture screen: crop the guide-frame area of a frame, classify it and
/// tell the screen whether it shows the expected side of an acceptable document.
class CardValidation
{
public:
    /// The callback must outlive this object. Loads the card model from the asset bundle.
    CardValidation(SdkConfig config, CardValidationCallBack &callBack);
    /// The same with a classifier supplied by the caller (a model file of the integrator's).
    CardValidation(SdkConfig config, CardValidationCallBack &callBack,
                   std::unique_ptr<CardLiveness> cardLiveness);

    /// Converts, rotates (Android) and crops the frame, then runs `detectImage` on the crop.
    /// A failure (unconvertible frame, no model) is returned and the callback is not called.
    /// The image the callback sees lives until the next call; calls must not overlap.
    Result<bool> detect(const CameraImage &frame);
    /// Classifies an image and calls the callback once with the image, class and verdict.
    Result<bool> detectImage(const RgbaImage &image);
    /// Follows a camera switch, so that the rotation matches the new camera.
    void changeCamera(const CameraDescription &camera);

    const SdkConfig &sdkConfig() const { return _sdkConfig; }
    CardLiveness &cardLiveness() { return *_cardLiveness; }

    /// First index of the strictly greatest score; NaN scores are never taken.
    static int _getMaxIndex(std::span<const float> scores);
    /// Whether a class is accepted for the expected side.
    static bool _validation(CardValidationClass cardClass, ValidationStep step);
    /// A good document of the other side becomes invalid_SIDE when rejected.
    static CardValidationClass reportedClass(CardValidationClass cardClass, bool accepted);

private:
    CardValidationCallBack &_validationCallBack;
    std::unique_ptr<CardLiveness> _cardLiveness;
    SdkConfig _sdkConfig;
    // Kept between presses, so its storage is not faulted in afresh every time.
    RgbaImage _crop;
};

} // namespace ekyc_sdk
