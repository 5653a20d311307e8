/*
 * Finds faces by filling the model's input tensor, running it and decoding its two outputs against
 * a fixed anchor grid. The picture entry resizes an RgbaImage into the tensor, while the camera
 * entries share predictSampled, which lets the frame converter hand over sampled rows directly;
 * both routes end in detectInInput. The image processor must exist before the tensor is filled, so
 * each route calls imageProcessor() first. The tensor is overwritten by the next call, so calls on
 * one detector must not overlap.
 */
#include "ekyc_sdk/src/ai_service/detector.h"

#include "ekyc_sdk/src/ai_service/model_loader.h"
#include "ekyc_sdk/src/ai_service/models/anchor_option.h"
#include "ekyc_sdk/src/ai_service/models/model_contracts.h"
#include "ekyc_sdk/src/ai_service/models/options_face.h"
#include "ekyc_sdk/src/utils/image_utils.h"
#include "ekyc_sdk/src/utils/sdk_log.h"
#include "ekyc_sdk/src/utils/util_face.h"

namespace ekyc_sdk {

Detector::Detector()
{
    loadModel(nullptr);
}

Detector::Detector(const std::filesystem::path &modelFile)
    : m_interpreter(loadInterpreter(modelFile))
{}

Detector::Detector(std::unique_ptr<TfliteInterpreter> interpreter)
{
    // A caller that hands over nothing means "no model", not "load the default one".
    m_interpreter = std::move(interpreter);
}

// A null argument selects the bundled model, and that load can itself fail, leaving m_interpreter
// null.
void Detector::loadModel(std::unique_ptr<TfliteInterpreter> interpreter)
{
    m_interpreter =
        interpreter ? std::move(interpreter) : loadInterpreterFromAsset(kFaceDetectorAsset);
}

const std::vector<Anchor> &Detector::anchors()
{
    // The detection worker makes a detector for every frame it is sent.
    static const std::vector<Anchor> grid = getAnchors(kFaceAnchorOption);
    return grid;
}

// Gives the processor sized to the model's input, making it on first use, or null after logging
// why. The pointer refers into m_imageProcessor, so it must not outlive the detector.
ImageProcessor *Detector::imageProcessor()
{
    if (!m_interpreter) {
        sdkLog(SdkLogLevel::Error, "Interpreter not initialized");
        return nullptr;
    }
    if (!m_imageProcessor) {
        const TensorInfo in = m_interpreter->inputInfo(0);
        if (in.type != kTfLiteFloat32 || in.shape.size() != 4 || in.shape[1] <= 0 ||
            in.shape[2] <= 0 || in.shape[3] != 3) {
            sdkLog(SdkLogLevel::Error,
                   "Face detector input has an unusable shape " + shapeToString(in.shape));
            return nullptr;
        }
        m_imageProcessor.emplace(in.shape[1], in.shape[2], kMean, kStd);
    }
    return &*m_imageProcessor;
}

// A picture is resized and normalised straight into the input tensor: no picture or float list
// between.
std::optional<std::vector<Detection>> Detector::predict(const RgbaImage &image)
{
    if (!imageProcessor())
        return std::nullopt;
    if (image.isEmpty()) {
        sdkLog(SdkLogLevel::Warning, "Face detector got an empty image");
        return std::nullopt;
    }
    if (!m_imageProcessor->processInto(image, m_interpreter->inputFloats(0))) {
        sdkLog(SdkLogLevel::Error, "Face detection failed: the input tensor does not take a " +
                                       std::to_string(m_imageProcessor->height()) + " x " +
                                       std::to_string(m_imageProcessor->width()) + " picture");
        return std::nullopt;
    }
    // The original picture size goes on, not the model's input size, because overlapping boxes are
    // compared in picture pixels.
    return detectInInput({image.width, image.height});
}

template <typename Fill> Result<std::vector<Detection>> Detector::predictSampled(Fill fill)
{
    using Found = Result<std::vector<Detection>>;
    if (!imageProcessor())
        return Found::failure("the face detector has no usable model");
    const int width = m_imageProcessor->width();
    const int height = m_imageProcessor->height();
    const std::span<float> input = m_interpreter->inputFloats(0);
    const size_t rowFloats = static_cast<size_t>(width) * 3;
    // The row sink writes through a bare pointer that carries no length, so the whole tensor is
    // checked here first. For a 256 x 256 input rowFloats is 768 and the tensor must hold 196608
    // floats; row 2 then starts at float 1536.
    if (input.size() != rowFloats * height)
        return Found::failure("the face detector's input tensor does not take a " +
                              std::to_string(height) + " x " + std::to_string(width) + " picture");
    RgbaImage::Size sampled;
    // An empty string from fill means success; any other text is passed on as the failure.
    if (std::string error = fill(
            width, height,
            [&](int y, std::span<const uint32_t> pixels) {
                m_imageProcessor->normaliseRow(pixels, input.data() + y * rowFloats);
            },
            &sampled);
        !error.empty())
        return Found::failure(std::move(error));
    // A guide frame outside the picture gives an empty size. That counts as no faces, not as a
    // failure, and the model is not run on stale input.
    if (sampled.width == 0 || sampled.height == 0)
        return std::vector<Detection>();
    auto found = detectInInput(sampled);
    if (!found)
        return Found::failure("the face detector gave no result");
    return std::move(found).value();
}

Result<std::vector<Detection>> Detector::predict(const CameraImage &frame, int degrees)
{
    return predictSampled([&](int width, int height, const auto &row, RgbaImage::Size *turned) {
        return ImageUtils::convertTurnedSampledRows(frame, degrees, width, height, row, turned);
    });
}

Result<std::vector<Detection>> Detector::predictInCrop(const CameraImage &frame, int degrees,
                                                       const SdkConfig &config)
{
    return predictSampled([&](int width, int height, const auto &row, RgbaImage::Size *crop) {
        return ImageUtils::convertTurnedCropSampledRows(frame, degrees, config, width, height, row,
                                                        crop);
    });
}

std::optional<std::vector<Detection>> Detector::detectInInput(RgbaImage::Size frame)
{
    const std::vector<Anchor> &grid = anchors();
    if (m_interpreter->outputCount() < 2) {
        sdkLog(SdkLogLevel::Error, "Face detector model has fewer than 2 outputs");
        return std::nullopt;
    }
    if (auto ran = m_interpreter->invoke(); !ran) {
        sdkLog(SdkLogLevel::Error, "Face detection failed: " + ran.error());
        return std::nullopt;
    }
    auto boxes = m_interpreter->outputAsFloats(0);
    auto scores = m_interpreter->outputAsFloats(1);
    if (!boxes || !scores) {
        sdkLog(SdkLogLevel::Error,
               "Face detection failed: " + (boxes ? scores.error() : boxes.error()));
        return std::nullopt;
    }
    const OptionsFace &options = kOptionsFace;
    // The decoding set asks for 896 boxes of 16 values, so at least 14336 box values, 896 scores
    // and 896 anchors are needed; larger outputs pass.
    if (boxes->size() < static_cast<size_t>(options.numBoxes) * options.numCoords ||
        scores->size() < static_cast<size_t>(options.numBoxes) * options.numClasses ||
        grid.size() < static_cast<size_t>(options.numBoxes)) {
        sdkLog(SdkLogLevel::Error,
               "Face detector outputs are too small: " + std::to_string(boxes->size()) +
                   " box values, " + std::to_string(scores->size()) + " scores");
        return std::nullopt;
    }

    std::vector<Detection> detections = process(options, *scores, *boxes, grid);
    // Suppression needs the real frame size since the boxes are normalised: 0.1 x 0.1 in a 1280 x
    // 720 frame is 128 x 72 pixels. For a crop, frame is the crop's size. Corner removal then
    // edits the remaining list in place.
    detections = origNms(detections, frame.width, frame.height);
    removeCornerArtifact(detections);
    return detections;
}

} // namespace ekyc_sdk
