/*
 * Times one card-model prediction on a synthetic camera frame. Converting, turning and cropping
 * the frame happen once before the timed loop, so they stay out of the figure.
 */
#include "bench/bench_frames.h"
#include "ekyc_sdk/src/ai_service/card_liveness.h"
#include "ekyc_sdk/src/utils/image_utils.h"

#include <benchmark/benchmark.h>

// The model step of a capture press: resize the guide-frame crop to the input and invoke.
static void BM_CardPredict(benchmark::State &state)
{
    const auto frame = ekyc_bench::androidFrame(2);
    const auto config = ekyc_bench::captureScreenConfig();
    const auto rotated =
        ekyc_sdk::ImageUtils::rotateClockwise(*ekyc_sdk::ImageUtils::convertCameraImage(frame), 90);
    // The crop follows the turn because the guide frame is laid out on a portrait screen: turned
    // by 90 degrees, the 1280 x 720 frame becomes 720 x 1280.
    const auto crop = ekyc_sdk::ImageUtils::cropImage(*rotated, config);
    ekyc_sdk::CardLiveness classifier{std::filesystem::path(EKYC_BENCH_CARD_MODEL)};
    if (!classifier.isLoaded()) {
        state.SkipWithError("card model not found; build the ekyc_models target");
        return;
    }
    for (auto _ : state) {
        auto scores = classifier.predict(crop);
        benchmark::DoNotOptimize(scores);
    }
}
BENCHMARK(BM_CardPredict)->Unit(benchmark::kMicrosecond);
