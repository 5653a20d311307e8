/*
 * Compares the tensors of a loaded interpreter with what the face detector, the face liveness
 * classifier and the card classifier need, and words each mismatch as text. A contract ties an
 * asset name to a check function; the checks share one input test and then judge the outputs by
 * type and element count. The model is never run here: only tensor counts, types and shapes are
 * read.
 */
#include "ekyc_sdk/src/ai_service/models/model_contracts.h"

#include <filesystem>

namespace ekyc_sdk {

namespace {

size_t elements(const std::vector<int> &shape)
{
    // Starting at 1, an empty shape counts as one element, while a zero or negative dimension
    // makes the whole product 0. [1,896,16] gives 14336.
    size_t n = 1;
    for (const int d : shape)
        n *= d > 0 ? static_cast<size_t>(d) : 0;
    return n;
}

std::string describe(const char *what, const TensorInfo &info)
{
    return std::string(what) + " is " + tensorTypeName(info.type) + " " + shapeToString(info.shape);
}

// [1, H, W, 3] float32, H and W fixed by the model (or exactly `side` when given).
void checkImageInput(const TfliteInterpreter &interpreter, int side,
                     std::vector<std::string> &problems)
{
    // With another number of inputs the shape test is skipped, but the caller still goes on to the
    // outputs.
    if (interpreter.inputCount() != 1) {
        problems.push_back("expected 1 input, found " + std::to_string(interpreter.inputCount()));
        return;
    }
    const TensorInfo in = interpreter.inputInfo(0);
    // A side of 0 accepts any positive height and width. Channels must come last, so [1,3,224,224]
    // is refused.
    const bool shapeOk = in.shape.size() == 4 && in.shape[0] == 1 && in.shape[1] > 0 &&
                         in.shape[2] > 0 && in.shape[3] == 3 &&
                         (side == 0 || (in.shape[1] == side && in.shape[2] == side));
    if (in.type != kTfLiteFloat32 || !shapeOk)
        problems.push_back(describe("input 0", in) + ", expected float32 " +
                           (side ? "[1," + std::to_string(side) + "," + std::to_string(side) + ",3]"
                                 : std::string("[1,H,W,3]")));
}

std::vector<std::string> checkDetector(const TfliteInterpreter &interpreter)
{
    std::vector<std::string> problems;
    checkImageInput(interpreter, 256, problems);
    // Both outputs are described below, so fewer than two ends the check; extra outputs are
    // accepted.
    if (interpreter.outputCount() < 2) {
        problems.push_back("expected 2 outputs, found " +
                           std::to_string(interpreter.outputCount()));
        return problems;
    }
    // Outputs are read as reals, so unsigned bytes are acceptable too.
    const auto checkOut = [&](int index, size_t count, const char *expected) {
        const TensorInfo out = interpreter.outputInfo(index);
        const bool typeOk = out.type == kTfLiteFloat32 || out.type == kTfLiteUInt8;
        // Only the product is compared: [896,16] passes just like [1,896,16].
        if (!typeOk || elements(out.shape) != count)
            problems.push_back(describe(index == 0 ? "output 0" : "output 1", out) + ", expected " +
                               expected);
    };
    checkOut(0, 896 * 16, "float32 [1,896,16]");
    checkOut(1, 896, "float32 [1,896,1]");
    return problems;
}

std::vector<std::string> checkScores(const TfliteInterpreter &interpreter, size_t count, bool exact)
{
    std::vector<std::string> problems;
    checkImageInput(interpreter, 0, problems);
    if (interpreter.outputCount() < 1) {
        problems.push_back("model has no output");
        return problems;
    }
    const TensorInfo out = interpreter.outputInfo(0);
    const size_t n = elements(out.shape);
    // With a count of 5 and exact false, 6 scores pass; with 26 and exact true, 27 do not.
    if (out.type != kTfLiteFloat32 || (exact ? n != count : n < count))
        problems.push_back(describe("output 0", out) + ", expected float32 with " +
                           (exact ? "" : "at least ") + std::to_string(count) + " scores");
    return problems;
}

} // namespace

std::string shapeToString(const std::vector<int> &shape)
{
    std::string s = "[";
    for (size_t i = 0; i < shape.size(); ++i)
        s += (i ? "," : "") + std::to_string(shape[i]);
    return s + "]";
}

const std::vector<ModelContract> &modelContracts()
{
    // The list is built once and stays const, so pointers into it remain valid. The lambdas must
    // capture nothing, or they would not convert to the plain function pointer.
    static const std::vector<ModelContract> contracts{
        {kFaceDetectorAsset,
         "input float32 [1,256,256,3]; outputs [1,896,16] boxes and [1,896,1] scores",
         &checkDetector},
        {kFaceLivenessAsset, "input float32 [1,H,W,3]; output float32 with at least 5 scores",
         [](const TfliteInterpreter &i) { return checkScores(i, 5, false); }},
        {kCardLivenessAsset, "input float32 [1,H,W,3]; output float32 with 26 scores",
         [](const TfliteInterpreter &i) { return checkScores(i, 26, true); }},
    };
    return contracts;
}

const ModelContract *findModelContract(const std::string &assetOrFileName)
{
    // Directories are ignored, so a copy of the model in another folder still finds its contract
    // by file name.
    const std::string fileName = std::filesystem::path(assetOrFileName).filename().string();
    for (const ModelContract &contract : modelContracts())
        if (contract.asset == assetOrFileName ||
            std::filesystem::path(contract.asset).filename().string() == fileName)
            return &contract;
    return nullptr;
}

} // namespace ekyc_sdk
