#pragma once

#include "ekyc_sdk/schema/tflite_model_generated.h"
#include "ekyc_sdk/src/utils/result.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ekyc_modelkit {

using ekyc_sdk::Result;

/// Reads and checks a .tflite file into the object form of the partial schema.
Result<std::shared_ptr<tflite::ModelT>> readModel(const std::filesystem::path &file);
Result<std::shared_ptr<tflite::ModelT>> readModel(std::span<const uint8_t> bytes);

/// Serialises a model; the same model always gives the same bytes.
std::vector<uint8_t> serializeModel(const tflite::ModelT &model);

/// Everything the kit checks before writing: the file-level checks the loader runs, plus the
/// options the runtime silently defaults (a softmax without its beta gives uniform scores).
std::optional<std::string> validateModel(std::span<const uint8_t> bytes);

/// Loads the bytes with the TFLite runtime, checks them against the contract of `asset`
/// (when it names a known model) and runs one inference on a zero input.
std::optional<std::string> checkWithRuntime(std::span<const uint8_t> bytes,
                                            const std::string &asset);

/// Validates, writes to a temporary file beside `file` and renames it into place.
std::optional<std::string> writeModel(std::span<const uint8_t> bytes,
                                      const std::filesystem::path &file);

} // namespace ekyc_modelkit
