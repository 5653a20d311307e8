/*
 * Builds the detector and the two classifiers in memory, then installs them under the assets
 * directory. The detector is read from the upstream file and adapted, while the classifiers are
 * generated from prototype colours. Checks on the whole set finish before the first write, so a
 * model rejected at that stage leaves the existing assets untouched.
 */
#include "tools/modelkit/src/model_set.h"

#include "ekyc_sdk/src/ai_service/models/model_contracts.h"
#include "ekyc_sdk/src/ai_service/models/stand_in_prototypes.h"
#include "tools/modelkit/src/detector_adapter.h"
#include "tools/modelkit/src/model_io.h"
#include "tools/modelkit/src/stand_in_classifier.h"

#include <fstream>

namespace ekyc_modelkit {

namespace stand_in = ekyc_sdk::stand_in;

ekyc_sdk::Result<std::map<std::string, std::vector<uint8_t>>>
buildModelSet(const std::filesystem::path &upstreamDetector)
{
    using R = ekyc_sdk::Result<std::map<std::string, std::vector<uint8_t>>>;
    auto detector = readModel(upstreamDetector);
    if (!detector)
        return R::failure(detector.error());
    // The adapter works on the loaded object itself: its result is used only for errors, and the
    // same object is serialised below. Serialising earlier would store the unadapted detector.
    if (auto adapted = adaptDetectorTo256(**detector); !adapted)
        return R::failure("face detector: " + adapted.error());

    std::map<std::string, std::vector<uint8_t>> files;
    files[ekyc_sdk::kFaceDetectorAsset] = serializeModel(**detector);
    files[ekyc_sdk::kFaceLivenessAsset] = serializeModel(*buildStandInClassifier(
        stand_in::kLivenessPrototypes, stand_in::kClassifierInputSize,
        "stand-in face liveness classifier: nearest prototype colour of the mean colour"));
    files[ekyc_sdk::kCardLivenessAsset] = serializeModel(*buildStandInClassifier(
        stand_in::kCardPrototypes, stand_in::kClassifierInputSize,
        "stand-in card classifier: nearest prototype colour of the mean colour"));

    for (const auto &[asset, bytes] : files) {
        // Validation catches a softmax without a positive beta, which the runtime check alone
        // could let through because it ignores the scores.
        if (auto problem = validateModel(bytes))
            return R::failure(asset + ": " + *problem);
        if (auto problem = checkWithRuntime(bytes, asset))
            return R::failure(asset + ": " + *problem);
    }
    return files;
}

std::optional<std::string> writeModelSet(const std::filesystem::path &upstreamDetector,
                                         const std::filesystem::path &assetsDir)
{
    auto files = buildModelSet(upstreamDetector);
    if (!files)
        return files.error();
    for (const auto &[asset, bytes] : *files) {
        // Asset names contain a directory part, so writeModel creates that subdirectory when
        // needed.
        const std::filesystem::path file = assetsDir / asset;
        // Files are installed one at a time in map order, and a failure stops the loop without
        // undoing those already in place.
        if (auto problem = writeModel(bytes, file))
            return problem;
        // Read back what landed on disk: the same bytes, and the runtime still takes them.
        std::ifstream in(file, std::ios::binary);
        // A file that cannot be opened yields an empty vector, which the comparison below reports
        // as a difference.
        const std::vector<uint8_t> written((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
        if (written != bytes)
            return file.string() + ": the written file differs from the built model";
        if (auto problem = checkWithRuntime(written, asset))
            return file.string() + ": " + *problem;
    }
    return std::nullopt;
}

} // namespace ekyc_modelkit
