/*
 * Turns a camera frame or a ready image into an accept or reject verdict on the document it shows.
 * A frame is first cropped into a reused buffer, then takes the same path as a ready image: score,
 * pick the top class, compare it with the expected side, tell the callback. Errors found along the
 * way return before the callback, so the screen hears of a check only when there is a verdict.
 */
#include "ekyc_sdk/src/card_validation/card_validation.h"

#include "ekyc_sdk/src/utils/image_utils.h"
#include "ekyc_sdk/src/utils/sdk_environment.h"

namespace ekyc_sdk {

namespace {

bool isFront(CardValidationClass c)
{
    return c == CardValidationClass::valid_front_CCCD ||
           c == CardValidationClass::valid_front_CMND || c == CardValidationClass::valid_front_chip;
}

bool isBack(CardValidationClass c)
{
    return c == CardValidationClass::valid_back_CCCD || c == CardValidationClass::valid_back_CMND ||
           c == CardValidationClass::valid_back_chip;
}

} // namespace

CardValidation::CardValidation(SdkConfig config, CardValidationCallBack &callBack)
    : CardValidation(std::move(config), callBack, std::make_unique<CardLiveness>())
{}

// A null classifier is replaced by one built on a null interpreter, so _cardLiveness can be
// dereferenced without a test after construction.
CardValidation::CardValidation(SdkConfig config, CardValidationCallBack &callBack,
                               std::unique_ptr<CardLiveness> cardLiveness)
    : _validationCallBack(callBack)
    , _cardLiveness(cardLiveness
                        ? std::move(cardLiveness)
                        : std::make_unique<CardLiveness>(std::unique_ptr<TfliteInterpreter>{}))
    , _sdkConfig(std::move(config))
{}

Result<bool> CardValidation::detect(const CameraImage &frame)
{
    // Only the pixels of the guide-frame crop are converted, turned upright as they are written.
    const int degrees = sdkEnvironment().isAndroid() ? _sdkConfig.camera.sensorOrientation : 0;
    // An empty string means success here. The orientation is read from the config for each frame,
    // which is why changeCamera needs to do no more than replace the camera.
    if (std::string error = ImageUtils::convertTurnedCropInto(frame, degrees, _sdkConfig, _crop);
        !error.empty())
        return Result<bool>::failure(std::move(error));
    if (_crop.isEmpty())
        return Result<bool>::failure("the guide frame lies outside the picture");
    return detectImage(_crop);
}

Result<bool> CardValidation::detectImage(const RgbaImage &image)
{
    const auto scores = _cardLiveness->predict(image);
    if (!scores)
        return Result<bool>::failure("card classifier gave no result");
    if (scores->empty())
        return Result<bool>::failure("card classifier gave no scores");
    // A model with more outputs than classes cannot name the extra ones; they read as background.
    const auto found = cardValidationClassFromIndex(_getMaxIndex(*scores));
    // Index 26 is refused along with out-of-range ones, because invalid_SIDE is a conclusion drawn
    // below from the expected side, not something the model may report.
    CardValidationClass cardClass = CardValidationClass::invalid_background;
    if (found && *found != CardValidationClass::invalid_SIDE)
        cardClass = *found;
    const bool accepted = _validation(cardClass, _sdkConfig.validationStep);
    _validationCallBack.takePicture(image, reportedClass(cardClass, accepted), accepted);
    return accepted;
}

void CardValidation::changeCamera(const CameraDescription &camera)
{
    _sdkConfig.camera = camera;
}

int CardValidation::_getMaxIndex(std::span<const float> scores)
{
    int best = 0;
    if (scores.empty())
        return best;
    float bestScore = scores[0];
    for (size_t i = 0; i < scores.size(); ++i) {
        // Comparisons with NaN are false, so a NaN is never taken and a NaN at 0 keeps index 0.
        if (scores[i] > bestScore) {
            bestScore = scores[i];
            best = static_cast<int>(i);
        }
    }
    return best;
}

// A passport passes at either step, as it is tested before the side. Any step other than CARDFRONT
// expects a back.
bool CardValidation::_validation(CardValidationClass cardClass, ValidationStep step)
{
    if (cardClass == CardValidationClass::valid_PASSPORT)
        return true;
    return step == ValidationStep::CARDFRONT ? isFront(cardClass) : isBack(cardClass);
}

// For example, valid_back_CCCD at step CARDFRONT is rejected and reported as invalid_SIDE, while a
// rejected invalid_spotlight_CCCD_front keeps its class so the user learns the actual problem.
CardValidationClass CardValidation::reportedClass(CardValidationClass cardClass, bool accepted)
{
    if (!accepted && (isFront(cardClass) || isBack(cardClass)))
        return CardValidationClass::invalid_SIDE;
    return cardClass;
}

} // namespace ekyc_sdk
