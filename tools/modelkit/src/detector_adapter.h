#pragma once

#include "ekyc_sdk/schema/tflite_model_generated.h"
#include "ekyc_sdk/src/utils/result.h"

#include <memory>

namespace ekyc_modelkit {

/// Adapts the 128-input short-range face detector to the 256-input contract: AVERAGE_POOL_2D
/// 2x2/2 in front of its input, and the box output multiplied by 2.0 (offsets are in input
/// pixels). Anchors and output order stay as they are: boxes [1,896,16], scores [1,896,1].
ekyc_sdk::Result<bool> adaptDetectorTo256(tflite::ModelT &model);

} // namespace ekyc_modelkit
