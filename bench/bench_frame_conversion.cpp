#include "bench/bench_frames.h"
#include "ekyc_sdk/src/utils/image_utils.h"

#include <benchmark/benchmark.h>
#include <libyuv.h>

#include <vector>

using ekyc_sdk::ImageUtils;

// Ours: frame -> new RGBA image (exact formula). Arg = chroma pixel stride.
static void BM_Yuv420ToRgba(benchmark::State &state)
{
    const auto frame = ekyc_bench::androidFrame(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto image = ImageUtils::convertYUV420ToImage(frame);
        benchmark::DoNotOptimize(image->pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * frame.width * frame.height);
}
BENCHMARK(BM_Yuv420ToRgba)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The speed reference: libyuv's full-range matrix on the same planar frame, into a fresh buffer
// of the same kind as ours, left unfilled and cache-line aligned (it differs from our formula by
// +-1 on some inputs, so it is not the implementation).
static void BM_LibyuvJ420ToABGR(benchmark::State &state)
{
    const auto frame = ekyc_bench::androidFrame(1);
    const auto &p = frame.planes;
    for (auto _ : state) {
        ekyc_sdk::PixelBuffer out(size_t(frame.width) * frame.height);
        libyuv::J420ToABGR(p[0].bytes.data(), p[0].bytesPerRow, p[1].bytes.data(), p[1].bytesPerRow,
                           p[2].bytes.data(), p[2].bytesPerRow,
                           reinterpret_cast<uint8_t *>(out.data()), frame.width * 4, frame.width,
                           frame.height);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * frame.width * frame.height);
}
BENCHMARK(BM_LibyuvJ420ToABGR)->Unit(benchmark::kMicrosecond);

// The reference for interleaved chroma (pixel stride 2, as Android delivers it): libyuv's NV21
// path with the same full-range matrix, on one plane of V,U byte pairs made from the same frame.
static void BM_LibyuvNV21ToABGR(benchmark::State &state)
{
    const auto frame = ekyc_bench::androidFrame(2);
    const auto &p = frame.planes;
    std::vector<uint8_t> vu(p[1].bytes.size());
    for (size_t i = 0; i + 1 < vu.size(); i += 2) {
        vu[i] = p[2].bytes[i];
        vu[i + 1] = p[1].bytes[i];
    }
    for (auto _ : state) {
        ekyc_sdk::PixelBuffer out(size_t(frame.width) * frame.height);
        libyuv::NV21ToABGRMatrix(p[0].bytes.data(), p[0].bytesPerRow, vu.data(), p[1].bytesPerRow,
                                 reinterpret_cast<uint8_t *>(out.data()), frame.width * 4,
                                 &libyuv::kYuvJPEGConstants, frame.width, frame.height);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * frame.width * frame.height);
}
BENCHMARK(BM_LibyuvNV21ToABGR)->Unit(benchmark::kMicrosecond);

// What a capture press costs before the model: the guide frame's crop converted and turned
// upright (rotate 90). The crop is kept across presses, as the card check keeps it.
static void BM_PrepareCardFrame(benchmark::State &state)
{
    const auto frame = ekyc_bench::androidFrame(2);
    const auto config = ekyc_bench::captureScreenConfig();
    ekyc_sdk::RgbaImage crop;
    for (auto _ : state) {
        if (!ImageUtils::convertTurnedCropInto(frame, config.camera.sensorOrientation, config, crop)
                 .empty()) {
            state.SkipWithError("the bench frame did not convert");
            break;
        }
        benchmark::DoNotOptimize(crop.pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PrepareCardFrame)->Unit(benchmark::kMicrosecond);

static void BM_Rotate90(benchmark::State &state)
{
    const auto image = *ImageUtils::convertCameraImage(ekyc_bench::androidFrame(2));
    for (auto _ : state) {
        auto rotated = ImageUtils::rotateClockwise(image, 90);
        benchmark::DoNotOptimize(rotated->pixels.data());
    }
}
BENCHMARK(BM_Rotate90)->Unit(benchmark::kMicrosecond);
