/*
 * Scores a picture with the card model: the picture becomes a normalised float list, goes into
 * input 0, the model runs and output 0 comes back as the scores. The constructors differ in where
 * the interpreter comes from; a failed load leaves it null, which predict checks first. Failures
 * in predict are logged and give nullopt. The interpreter's tensors and the cached image processor
 * are reused between calls, so calls on one object must not overlap.
 */
#include "ekyc_sdk/src/ai_service/card_liveness.h"

#include "ekyc_sdk/src/ai_service/model_loader.h"
#include "ekyc_sdk/src/ai_service/models/model_contracts.h"
#include "ekyc_sdk/src/utils/sdk_environment.h"
#include "ekyc_sdk/src/utils/sdk_log.h"

#if defined(__ANDROID__) && defined(EKYC_TFLITE_GPU)
#include <tensorflow/lite/delegates/gpu/delegate.h>
#endif

namespace ekyc_sdk {

namespace {

// The card model runs on the GPU where the platform has the delegate (Android builds that ship
// it); everywhere else on the CPU with default options.
TfliteInterpreter::Options cardOptions()
{
    TfliteInterpreter::Options options;
#if defined(__ANDROID__) && defined(EKYC_TFLITE_GPU)
    if (sdkEnvironment().isAndroid()) {
        // The static makes one delegate on first use, and each later card interpreter in the
        // process shares it.
        static TfLiteDelegate *gpu = [] {
            const TfLiteGpuDelegateOptionsV2 gpuOptions = TfLiteGpuDelegateOptionsV2Default();
            return TfLiteGpuDelegateV2Create(&gpuOptions);
        }();
        options.delegate = gpu;
    }
#endif
    return options;
}

} // namespace

CardLiveness::CardLiveness()
    : m_interpreter(loadInterpreterFromAsset(kCardLivenessAsset, cardOptions()))
{}

CardLiveness::CardLiveness(const std::filesystem::path &modelFile)
    : m_interpreter(loadInterpreter(modelFile, cardOptions()))
{}

CardLiveness::CardLiveness(std::unique_ptr<TfliteInterpreter> interpreter)
    : m_interpreter(std::move(interpreter))
{}

std::optional<std::vector<float>> CardLiveness::predict(const RgbaImage &image)
{
    if (!m_interpreter) {
        sdkLog(SdkLogLevel::Error, "Interpreter not initialized");
        return std::nullopt;
    }
    // Built on the first call because the input size comes from the model: a shape of [1, 224,
    // 224, 3] gives height 224 and width 224. A rejected shape leaves it unset, so the next call
    // checks again.
    if (!m_imageProcessor) {
        const std::vector<int> shape = m_interpreter->inputInfo(0).shape;
        if (shape.size() != 4 || shape[1] <= 0 || shape[2] <= 0 || shape[3] != 3) {
            sdkLog(SdkLogLevel::Error,
                   "Card model input has an unusable shape " + shapeToString(shape));
            return std::nullopt;
        }
        m_imageProcessor.emplace(shape[1], shape[2]);
    }
    const std::vector<float> input = m_imageProcessor->process(image);
    if (input.empty()) {
        sdkLog(SdkLogLevel::Warning, "Card check got an empty image");
        return std::nullopt;
    }
    if (auto copied = m_interpreter->copyInput(0, input); !copied) {
        sdkLog(SdkLogLevel::Error, "Card check failed: " + copied.error());
        return std::nullopt;
    }
    if (auto ran = m_interpreter->invoke(); !ran) {
        sdkLog(SdkLogLevel::Error, "Card check failed: " + ran.error());
        return std::nullopt;
    }
    auto scores = m_interpreter->outputAsFloats(0);
    if (!scores) {
        sdkLog(SdkLogLevel::Error, "Card check failed: " + scores.error());
        return std::nullopt;
    }
    return std::move(scores).value();
}

} // namespace ekyc_sdk
