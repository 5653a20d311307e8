#include "bench/bench_frames.h"
#include "ekyc_sdk/src/ai_service/detector.h"
#include "ekyc_sdk/src/ai_service/models/model_contracts.h"
#include "ekyc_sdk/src/ai_service/tensor_image.h"
#include "ekyc_sdk/src/utils/detect_isolate.h"
#include "ekyc_sdk/src/utils/image_utils.h"
#include "ekyc_sdk/src/utils/sdk_environment.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

// The detector sits next to the card model in the build's generated assets;
// EKYC_BENCH_FACE_MODEL names another file.
std::filesystem::path detectorModel()
{
    if (const char *file = std::getenv("EKYC_BENCH_FACE_MODEL"); file && *file)
        return file;
    return std::filesystem::path(EKYC_BENCH_CARD_MODEL).parent_path() /
           std::filesystem::path(ekyc_sdk::kFaceDetectorAsset).filename();
}

// The liveness screen on a portrait phone: a 400 x 800 screen with the face oval's box.
ekyc_sdk::SdkConfig livenessScreenConfig()
{
    ekyc_sdk::SdkConfig config;
    config.screenSize = {400, 800};
    config.maskView = {50, 150, 300, 400};
    config.validationStep = ekyc_sdk::ValidationStep::CARDBACK;
    config.camera = {"1", ekyc_sdk::CameraLensDirection::front, 270};
    return config;
}

} // namespace

// One bare inference of the face detector, input already in place.
static void BM_DetectorInvoke(benchmark::State &state)
{
    auto interpreter = ekyc_sdk::TfliteInterpreter::fromFile(detectorModel());
    if (!interpreter) {
        state.SkipWithError("face detector model not found; build the ekyc_models target");
        return;
    }
    const std::vector<float> input(256 * 256 * 3, 0.25f);
    if (!(*interpreter)->copyInput(0, input)) {
        state.SkipWithError("face detector input does not take a 256 x 256 picture");
        return;
    }
    for (auto _ : state) {
        auto ran = (*interpreter)->invoke();
        benchmark::DoNotOptimize(ran);
    }
}
BENCHMARK(BM_DetectorInvoke)->Unit(benchmark::kMicrosecond);

// What the detection worker does with one accepted 1280 x 720 Android frame: detect on the
// whole frame turned upright and on its guide-frame crop (each run: sample, normalise, invoke,
// decode, suppress; the crop's picture is left to whoever reads it). Compare with two
// BM_DetectorInvoke.
static void BM_DetectionWorkerFrame(benchmark::State &state)
{
    ekyc_sdk::setSdkEnvironment({ekyc_sdk::TargetPlatform::android, "."});
    ekyc_sdk::Detector owner(detectorModel());
    if (!owner.isLoaded()) {
        state.SkipWithError("face detector model not found; build the ekyc_models target");
        return;
    }
    ekyc_sdk::IsolateData request;
    request.cameraImage = ekyc_bench::androidFrame(2);
    request.interpreterAddress = owner.interpreter()->address();
    request.sdkConfig = livenessScreenConfig();
    for (auto _ : state) {
        // Each frame reaches the worker as a message of its own, copied by the owner when it
        // sends it; the worker's share starts with the frame in hand.
        state.PauseTiming();
        ekyc_sdk::IsolateData message = request;
        state.ResumeTiming();
        auto answer = ekyc_sdk::DetectIsolate::handle(std::move(message));
        if (!answer.error.empty()) {
            state.SkipWithError(answer.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(answer);
    }
    ekyc_sdk::setSdkEnvironment({});
}
BENCHMARK(BM_DetectionWorkerFrame)->Unit(benchmark::kMicrosecond);

// The worker's own share of the whole-frame detection, without the inference: the detector's
// input sampled from one 1280 x 720 Android frame, turned and normalised row by row into a
// buffer of the input tensor's size. Inference times drift far more than this takes.
static void BM_DetectorFrameInput(benchmark::State &state)
{
    const ekyc_sdk::CameraImage frame = ekyc_bench::androidFrame(2);
    const ekyc_sdk::ImageProcessor processor(256, 256, 127.5f, 127.5f);
    std::vector<float> input(256 * 256 * 3);
    for (auto _ : state) {
        auto error = ekyc_sdk::ImageUtils::convertTurnedSampledRows(
            frame, 270, 256, 256, [&](int y, std::span<const uint32_t> pixels) {
                processor.normaliseRow(pixels, input.data() + static_cast<size_t>(y) * 256 * 3);
            });
        benchmark::DoNotOptimize(error);
        benchmark::DoNotOptimize(input.data());
    }
}
BENCHMARK(BM_DetectorFrameInput)->Unit(benchmark::kMicrosecond);
