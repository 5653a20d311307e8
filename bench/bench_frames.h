#pragma once

#include "ekyc_sdk/src/utils/camera_image.h"
#include "ekyc_sdk/src/utils/sdk_config.h"

namespace ekyc_bench {

/// A 1280 x 720 YUV 4:2:0 frame as an Android camera delivers it: three planes, luma rows
/// padded to `lumaStride`, chroma with the given pixel stride. Contents are a smooth pattern.
ekyc_sdk::CameraImage androidFrame(int pixelStride, int lumaStride = 1280);

/// The capture screen's geometry: a 400 x 800 portrait screen with the card guide frame.
ekyc_sdk::SdkConfig captureScreenConfig();

} // namespace ekyc_bench
