#pragma once

#include "ekyc_sdk/src/ai_service/models/anchor.h"
#include "ekyc_sdk/src/ai_service/models/detection.h"
#include "ekyc_sdk/src/ai_service/tensor_image.h"
#include "ekyc_sdk/src/ai_service/tflite_interpreter.h"
#include "ekyc_sdk/src/utils/camera_image.h"
#include "ekyc_sdk/src/utils/result.h"
#include "ekyc_sdk/src/utils/rgba_image.h"
#include "ekyc_sdk/src/utils/sdk_config.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace ekyc_sdk {

/// The face detector: boxes and six key points per face, normalised to the image.
class Detector
{
public:
    /// Loads the detector model from the application's asset bundle.
    Detector();
    /// Loads the model from a file (integrators checking their own model).
    explicit Detector(const std::filesystem::path &modelFile);
    /// Uses an interpreter created elsewhere, owned or a view by address (null: nothing loaded).
    explicit Detector(std::unique_ptr<TfliteInterpreter> interpreter);

    bool isLoaded() const { return m_interpreter != nullptr; }
    TfliteInterpreter *interpreter() const { return m_interpreter.get(); }

    /// The faces in the image, best first (possibly none), or none without a usable model.
    std::optional<std::vector<Detection>> predict(const RgbaImage &image);
    /// The faces in the camera frame turned clockwise by `degrees`, the same as in its converted,
    /// turned picture, but only the frame pixels the model's input samples are converted, and
    /// straight into the input tensor. The failure text for a frame that cannot be converted, or
    /// without a usable model.
    Result<std::vector<Detection>> predict(const CameraImage &frame, int degrees);
    /// The faces in the guide-frame crop of that turned frame, as `predict(cropImage(picture,
    /// config))` finds them, sampled from the frame the same way. None, and no failure, for a
    /// guide frame wholly outside the picture.
    Result<std::vector<Detection>> predictInCrop(const CameraImage &frame, int degrees,
                                                 const SdkConfig &config);

    /// The model's 896 anchors: the same for every detector, built once per process.
    static const std::vector<Anchor> &anchors();

private:
    ImageProcessor *imageProcessor();
    void loadModel(std::unique_ptr<TfliteInterpreter> interpreter);
    /// Hands `fill` the row sink that normalises a sampled row into the input tensor, then
    /// runs the model on the picture whose size `fill` reports; an empty picture is not run.
    template <typename Fill> Result<std::vector<Detection>> predictSampled(Fill fill);
    /// Runs the model on its filled input tensor; boxes are suppressed in `frame` pixels.
    std::optional<std::vector<Detection>> detectInInput(RgbaImage::Size frame);

    static constexpr float kMean = 127.5f;
    static constexpr float kStd = 127.5f;

    std::unique_ptr<TfliteInterpreter> m_interpreter;
    std::optional<ImageProcessor> m_imageProcessor;
};

} // namespace ekyc_sdk
