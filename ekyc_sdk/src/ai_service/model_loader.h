#pragma once

#include "ekyc_sdk/src/ai_service/tflite_interpreter.h"

#include <filesystem>
#include <memory>
#include <string>

namespace ekyc_sdk {

/// Creates an interpreter from a model file; on failure prints
/// "Error while creating interpreter: <error>" and gives null.
std::unique_ptr<TfliteInterpreter> loadInterpreter(const std::filesystem::path &file,
                                                   const TfliteInterpreter::Options &options = {});
/// The same for an asset of the application bundle (e.g. "models/x.tflite").
std::unique_ptr<TfliteInterpreter>
loadInterpreterFromAsset(const std::string &asset, const TfliteInterpreter::Options &options = {});

} // namespace ekyc_sdk
