#pragma once

#include "ekyc_sdk/src/ai_service/tensor_image.h"
#include "ekyc_sdk/src/ai_service/tflite_interpreter.h"
#include "ekyc_sdk/src/utils/rgba_image.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace ekyc_sdk {

/// The card classifier: 26 scores per image, in the order of CardValidationClass.
class CardLiveness
{
public:
    /// Loads the card model from the application's asset bundle.
    CardLiveness();
    /// Loads the model from a file (integrators checking their own model).
    explicit CardLiveness(const std::filesystem::path &modelFile);
    /// Uses an interpreter loaded elsewhere (may be null: nothing loaded).
    explicit CardLiveness(std::unique_ptr<TfliteInterpreter> interpreter);

    bool isLoaded() const { return m_interpreter != nullptr; }
    TfliteInterpreter *interpreter() const { return m_interpreter.get(); }

    /// The model's scores, or none when no model is loaded or the inference failed.
    std::optional<std::vector<float>> predict(const RgbaImage &image);

private:
    std::unique_ptr<TfliteInterpreter> m_interpreter;
    std::optional<ImageProcessor> m_imageProcessor;
};

} // namespace ekyc_sdk
