/*
 * Scores a picture with the face liveness model and logs how long preparation and inference take.
 * On first use predict sizes an image processor from the model; it then copies the normalised
 * floats into input 0, runs the model and returns output 0. A missing model or a failed step is
 * logged and ends in nullopt. Calls on one object share the interpreter's tensors, so they must
 * not overlap.
 */
#include "ekyc_sdk/src/ai_service/face_liveness.h"

#include "ekyc_sdk/src/ai_service/model_loader.h"
#include "ekyc_sdk/src/ai_service/models/model_contracts.h"
#include "ekyc_sdk/src/utils/sdk_environment.h"
#include "ekyc_sdk/src/utils/sdk_log.h"
#include "ekyc_sdk/src/utils/sdk_numbers.h"

#include <chrono>

namespace ekyc_sdk {

namespace {

// Each reading is cut to a whole millisecond, so a difference can be off by almost 1 ms: readings
// at 1999 and 2001 microseconds become 1 and 2. The steady clock keeps a change of the system time
// out of the result.
int64_t nowMilliseconds()
{
    // The microsecond clock, truncated to whole milliseconds before any difference is taken.
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    return micros / 1000;
}

std::string secondsText(int64_t milliseconds)
{
    return formatReal(static_cast<double>(milliseconds) / 1000.0);
}

} // namespace

FaceLiveness::FaceLiveness()
{
    _loadModel(nullptr);
}

FaceLiveness::FaceLiveness(const std::filesystem::path &modelFile)
    : m_interpreter(loadInterpreter(modelFile))
{}

FaceLiveness::FaceLiveness(std::unique_ptr<TfliteInterpreter> interpreter)
    : m_interpreter(std::move(interpreter))
{}

// Null selects the bundled model; that load may fail and leave m_interpreter null, which predict
// checks.
void FaceLiveness::_loadModel(std::unique_ptr<TfliteInterpreter> interpreter)
{
    if (interpreter) {
        m_interpreter = std::move(interpreter);
        return;
    }
    if (sdkEnvironment().isAndroid())
        sdkLog(SdkLogLevel::Debug, "init model");
    m_interpreter = loadInterpreterFromAsset(kFaceLivenessAsset);
}

std::optional<std::vector<float>> FaceLiveness::predict(const RgbaImage &image)
{
    if (!m_interpreter) {
        sdkLog(SdkLogLevel::Error, "Interpreter not initialized");
        return std::nullopt;
    }
    const int64_t preStart = nowMilliseconds();
    // Read on each call, not just the first, because the shape is logged below.
    const TensorInfo in = m_interpreter->inputInfo(0);
    if (!m_imageProcessor) {
        if (in.type != kTfLiteFloat32 || in.shape.size() != 4 || in.shape[1] <= 0 ||
            in.shape[2] <= 0 || in.shape[3] != 3) {
            sdkLog(SdkLogLevel::Error,
                   "Face liveness input has an unusable shape " + shapeToString(in.shape));
            return std::nullopt;
        }
        m_imageProcessor.emplace(in.shape[1], in.shape[2]);
    }
    const std::vector<float> input = m_imageProcessor->process(image);
    if (input.empty()) {
        sdkLog(SdkLogLevel::Warning, "Face liveness got an empty image");
        return std::nullopt;
    }
    sdkLog(SdkLogLevel::Debug, "tensor output = " + formatShape(in.shape));
    if (auto copied = m_interpreter->copyInput(0, input); !copied) {
        sdkLog(SdkLogLevel::Error, "Face liveness failed: " + copied.error());
        return std::nullopt;
    }
    // This span covers sampling the picture and copying it in, plus making the processor on the
    // first call.
    const int64_t preEnd = nowMilliseconds();
    sdkLog(SdkLogLevel::Debug, "preprocess time for recog: " + secondsText(preEnd - preStart));

    sdkLog(SdkLogLevel::Debug, "interpreter");
    const int64_t runStart = nowMilliseconds();
    if (auto ran = m_interpreter->invoke(); !ran) {
        sdkLog(SdkLogLevel::Error, "Face liveness failed: " + ran.error());
        return std::nullopt;
    }
    const int64_t runEnd = nowMilliseconds();
    sdkLog(SdkLogLevel::Debug, "Recog time: " + secondsText(runEnd - runStart));

    // The type is checked before the scores are read, so a model with a quantised output is
    // refused here.
    if (m_interpreter->outputCount() < 1 || m_interpreter->outputInfo(0).type != kTfLiteFloat32) {
        sdkLog(SdkLogLevel::Error, "Face liveness output 0 is not float32");
        return std::nullopt;
    }
    auto scores = m_interpreter->outputAsFloats(0);
    if (!scores) {
        sdkLog(SdkLogLevel::Error, "Face liveness failed: " + scores.error());
        return std::nullopt;
    }
    return std::move(scores).value();
}

} // namespace ekyc_sdk
