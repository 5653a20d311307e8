/*
 * Gives the printed name of a validation step; anything but CARDFRONT prints as CARDBACK.
 */
#include "ekyc_sdk/src/utils/sdk_config.h"

namespace ekyc_sdk {

std::string toString(ValidationStep step)
{
    return step == ValidationStep::CARDFRONT ? "ValidationStep.CARDFRONT"
                                             : "ValidationStep.CARDBACK";
}

} // namespace ekyc_sdk
