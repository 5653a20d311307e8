#pragma once

#include "ekyc_sdk/schema/tflite_model_generated.h"
#include "ekyc_sdk/src/ai_service/models/stand_in_prototypes.h"

#include <memory>
#include <span>
#include <string>

namespace ekyc_modelkit {

/// A classifier whose winning class is the prototype colour nearest to the image's mean colour:
/// input float32 [1, size, size, 3] (R, G, B in 0..255) -> MEAN over height and width ->
/// FULLY_CONNECTED -> SOFTMAX -> float32 [1, classes].
std::unique_ptr<tflite::ModelT>
buildStandInClassifier(std::span<const ekyc_sdk::stand_in::Rgb> prototypes, int inputSize,
                       const std::string &description);

} // namespace ekyc_modelkit
