#pragma once

#include "ekyc_sdk/src/ai_service/tensor_image.h"
#include "ekyc_sdk/src/ai_service/tflite_interpreter.h"
#include "ekyc_sdk/src/utils/rgba_image.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace ekyc_sdk {

/// The face liveness classifier: scores for VALID, HAND, MASK, SUNGLASSES, COVER (in that
/// order) for the picture under the face guide frame.
class FaceLiveness
{
public:
    /// Loads the liveness model from the application's asset bundle.
    FaceLiveness();
    /// Loads the model from a file (integrators checking their own model).
    explicit FaceLiveness(const std::filesystem::path &modelFile);
    /// Uses an interpreter created elsewhere, owned or a view by address (null: nothing loaded).
    explicit FaceLiveness(std::unique_ptr<TfliteInterpreter> interpreter);

    bool isLoaded() const { return m_interpreter != nullptr; }
    TfliteInterpreter *interpreter() const { return m_interpreter.get(); }

    /// Output 0 as floats, or none when no model is loaded or the inference failed.
    std::optional<std::vector<float>> predict(const RgbaImage &image);

private:
    void _loadModel(std::unique_ptr<TfliteInterpreter> interpreter);

    std::unique_ptr<TfliteInterpreter> m_interpreter;
    std::optional<ImageProcessor> m_imageProcessor;
};

} // namespace ekyc_sdk
