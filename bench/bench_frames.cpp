/*
 * Builds the fixed inputs the benchmarks share: a camera frame computed from row and column
 * numbers alone, so repeated runs measure the same pixels, and a screen configuration whose guide
 * frame sets the crop.
 */
#include "bench/bench_frames.h"

namespace ekyc_bench {

ekyc_sdk::CameraImage androidFrame(int pixelStride, int lumaStride)
{
    constexpr int w = 1280, h = 720, cw = w / 2, ch = h / 2;
    ekyc_sdk::CameraImage frame{ekyc_sdk::ImageFormatGroup::yuv420, w, h, {}};
    ekyc_sdk::CameraPlane y{std::vector<uint8_t>(size_t(lumaStride) * h), lumaStride, 1, w, h};
    // `lumaStride` must be at least 1280; with less, rows overlap and the last one runs past the
    // buffer. Padding bytes stay zero.
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            y.bytes[size_t(r) * lumaStride + c] = static_cast<uint8_t>((r * 3 + c * 5) & 0xFF);
    frame.planes.push_back(std::move(y));
    const int chromaStride = cw * pixelStride;
    for (int p = 0; p < 2; ++p) {
        ekyc_sdk::CameraPlane plane{std::vector<uint8_t>(size_t(chromaStride) * ch), chromaStride,
                                    pixelStride, cw, ch};
        // With pixel stride 2 a row takes 1280 bytes and the odd offsets stay zero; with 1 it
        // takes 640, packed.
        for (int r = 0; r < ch; ++r)
            for (int c = 0; c < cw; ++c)
                plane.bytes[size_t(r) * chromaStride + size_t(c) * pixelStride] =
                    static_cast<uint8_t>((r * (p ? 7 : 2) + c * (p ? 1 : 9)) & 0xFF);
        frame.planes.push_back(std::move(plane));
    }
    return frame;
}

ekyc_sdk::SdkConfig captureScreenConfig()
{
    ekyc_sdk::SdkConfig config;
    config.screenSize = {400, 800};
    config.maskView = {16, 210, 368, 228};
    config.validationStep = ekyc_sdk::ValidationStep::CARDFRONT;
    config.camera = {"0", ekyc_sdk::CameraLensDirection::back, 90};
    return config;
}

} // namespace ekyc_bench
