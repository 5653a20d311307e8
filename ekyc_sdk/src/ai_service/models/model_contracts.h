#pragma once

#include "ekyc_sdk/src/ai_service/tflite_interpreter.h"

#include <string>
#include <vector>

namespace ekyc_sdk {

/// Asset names of the three model files the checks load.
inline constexpr const char *kFaceDetectorAsset = "models/face_detection_back.tflite";
inline constexpr const char *kFaceLivenessAsset =
    "models/Faceliveness_mobilenetv2_0.25_mymodel_3_train_01042022_export_01042022.tflite";
inline constexpr const char *kCardLivenessAsset =
    "models/cardliveness_mymodel_12_mobilenetv2_26classes_finger_spotlight_04042022_1553.tflite";

/// What a model file must look like for the check that loads it.
struct ModelContract
{
    std::string asset;       // e.g. "models/face_detection_back.tflite"
    std::string description; // human-readable input/output contract
    /// Problems of the loaded interpreter against the contract; empty when it fits.
    std::vector<std::string> (*check)(const TfliteInterpreter &interpreter);
};

/// The contracts of the face detector, the face liveness classifier and the card classifier.
const std::vector<ModelContract> &modelContracts();
/// The contract for an asset name or a bare file name; null when unknown.
const ModelContract *findModelContract(const std::string &assetOrFileName);

/// "[1,256,256,3]" style rendering of a shape.
std::string shapeToString(const std::vector<int> &shape);

} // namespace ekyc_sdk
