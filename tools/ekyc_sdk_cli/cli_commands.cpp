/*
 * Turns the words of a command line into one JSON text and an exit status. runCommand picks the
 * command by its first word; the command parses its flags, then either loads, turns and crops a
 * picture to write or classify it, or checks the model files against their contracts. Words not
 * known here are offered to the face commands. SDK failures travel as Result values and end in
 * errorOutput, while wrong words are thrown as UsageError and caught in runCommand, which gives
 * them an exit status of their own.
 */
#include "tools/ekyc_sdk_cli/cli_commands.h"

#include "ekyc_sdk/src/ai_service/card_liveness.h"
#include "ekyc_sdk/src/ai_service/models/model_contracts.h"
#include "ekyc_sdk/src/card_validation/card_validation.h"
#include "ekyc_sdk/src/utils/image_utils.h"
#include "tools/ekyc_sdk_cli/cli_options.h"
#include "tools/ekyc_sdk_cli/face_commands.h"
#include "tools/ekyc_sdk_cli/frame_input.h"
#include "tools/ekyc_sdk_cli/image_files.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace ekyc_cli {

using ekyc_sdk::RgbaImage;
using Json = nlohmann::ordered_json;

namespace {

// The flags that describe a frame, shared by the commands that accept one; each adds its own flags
// through with().
const std::set<std::string> kFrameFlags{"--frame", "--format", "--width", "--height", "--plane"};

// The set is taken by value, so the shared constant is copied and stays unchanged.
std::set<std::string> with(std::set<std::string> flags, std::initializer_list<std::string> more)
{
    flags.insert(more);
    return flags;
}

// Rotate, then crop, as the checks do: by --rotate, else by `defaultDegrees`.
ekyc_sdk::Result<RgbaImage> applyGeometry(const Options &options, ekyc_sdk::Result<RgbaImage> image,
                                          int defaultDegrees = 0)
{
    // A failed load is handed back untouched, so callers can nest the load in this call and check
    // for an error just once.
    if (!image)
        return image;
    // An explicit --rotate 0 counts as given and therefore switches off a default such as 90.
    const int degrees = options.get("--rotate") ? parseIntArg("--rotate", *options.get("--rotate"))
                                                : defaultDegrees;
    // The default runs through the same check, so a dumped sensor orientation outside these four
    // values is refused as well.
    if (degrees != 0 && degrees != 90 && degrees != 180 && degrees != 270)
        throw UsageError{"--rotate must be 0, 90, 180 or 270"};
    if (degrees != 0)
        image = ekyc_sdk::ImageUtils::rotateClockwise(*image, degrees);
    // The crop comes after the turn, so its numbers refer to the turned picture.
    if (auto crop = options.get("--crop")) {
        // For example "1080,1920,100,600,880,550" means a screen of 1080 by 1920 with a mask of
        // 880 by 550 whose left top corner is at 100,600.
        const auto n = parseNumbers("--crop", *crop, 6);
        ekyc_sdk::SdkConfig config;
        config.screenSize = {n[0], n[1]};
        config.maskView = {n[2], n[3], n[4], n[5]};
        image = ekyc_sdk::ImageUtils::cropImage(*image, config);
    }
    return image;
}

// Convert a frame, then rotate and crop it. With `upright`, a dumped Android frame is turned by
// its sensor's orientation unless --rotate says otherwise, as the card check turns it (iOS
// frames arrive upright).
ekyc_sdk::Result<RgbaImage> prepareFrame(const Options &options, const FrameSource &source,
                                         bool upright = false)
{
    using R = ekyc_sdk::Result<RgbaImage>;
    auto frame = readFrame(source);
    if (!frame)
        return R::failure(frame.error());
    // Stays 0 for frames given by --format and its companions, because there is no descriptor to
    // read an orientation from.
    int degrees = 0;
    if (upright && !source.descriptor.empty() &&
        frame->format == ekyc_sdk::ImageFormatGroup::yuv420) {
        auto camera = readFrameCamera(source.descriptor);
        if (!camera)
            return R::failure(camera.error());
        // A dump that does not state its orientation is left as it is.
        degrees = camera->sensorOrientation.value_or(0);
    }
    return applyGeometry(options, ekyc_sdk::ImageUtils::convertCameraImage(*frame), degrees);
}

// A missing --out or frame is refused before any file is touched. The frame is prepared without
// `upright`, so a dumped Android frame is written the way the sensor delivered it unless --rotate
// is given.
CommandOutput convert(const std::vector<std::string> &args)
{
    const Options options = parseOptions(args, with(kFrameFlags, {"--rotate", "--crop", "--out"}));
    if (!options.positional.empty())
        throw UsageError{"convert takes no positional argument: " + options.positional.front()};
    const auto out = options.get("--out");
    if (!out)
        throw UsageError{"convert needs --out OUT.rgba|OUT.png"};
    const FrameSource source = frameSource(options);
    if (!source.given())
        throw UsageError{
            "convert needs a frame: --frame FRAME.json or --format/--width/--height/--plane"};
    auto image = prepareFrame(options, source);
    if (!image)
        return errorOutput(image.error());
    if (auto written = writeImage(*image, *out); !written)
        return errorOutput(written.error());
    // The size is that of the finished picture: a 640 by 480 frame with --rotate 90 and no crop
    // reports 480 by 640.
    return {Json{{"width", image->width}, {"height", image->height}}.dump(), 0};
}

Json scoresJson(const std::vector<float> &scores)
{
    Json list = Json::array();
    // JSON cannot express NaN or infinity. Such a score becomes null instead of being left out, so
    // the position in the list still matches the class index.
    for (const float s : scores)
        list.push_back(std::isfinite(s) ? Json(s) : Json(nullptr));
    return list;
}

CommandOutput classifyCard(const std::vector<std::string> &args, const std::string &assetsDir)
{
    const Options options =
        parseOptions(args, with(kFrameFlags, {"--step", "--model", "--rotate", "--crop"}));
    const FrameSource source = frameSource(options);
    // The two sides of the comparison are equal when both an IMAGE and a frame are given and also
    // when neither is, so one test refuses both cases.
    if (options.positional.size() > 1 || (options.positional.size() == 1) == source.given())
        throw UsageError{"classify-card needs exactly one of IMAGE or a frame"};
    // CARDFRONT is the default; naming it explicitly passes both branches below and changes
    // nothing.
    ekyc_sdk::ValidationStep step = ekyc_sdk::ValidationStep::CARDFRONT;
    if (auto s = options.get("--step")) {
        if (*s == "CARDBACK")
            step = ekyc_sdk::ValidationStep::CARDBACK;
        else if (*s != "CARDFRONT")
            throw UsageError{"--step must be CARDFRONT or CARDBACK"};
    }
    // A frame is turned upright by its descriptor, whereas an image file is turned only by
    // --rotate.
    ekyc_sdk::Result<RgbaImage> image =
        options.positional.empty() ? prepareFrame(options, source, true)
                                   : applyGeometry(options, readImage(options.positional[0]));
    if (!image)
        return errorOutput(image.error());
    // A mask lying outside the picture can leave no pixels, and that is reported before a model is
    // loaded.
    if (image->isEmpty())
        return errorOutput("nothing left of the image after cropping");

    const std::filesystem::path model = options.get("--model").value_or(
        (std::filesystem::path(assetsDir) / ekyc_sdk::kCardLivenessAsset).string());
    auto created = ekyc_sdk::TfliteInterpreter::fromFile(model);
    if (!created)
        return errorOutput("Error while creating interpreter: " + created.error());
    ekyc_sdk::CardLiveness classifier(std::move(created).value());
    const auto scores = classifier.predict(*image);
    // An empty list is refused here because the step below needs at least one score to have a
    // highest one.
    if (!scores || scores->empty())
        return errorOutput("the card classifier gave no result");

    const int index = ekyc_sdk::CardValidation::_getMaxIndex(*scores);
    auto found = ekyc_sdk::cardValidationClassFromIndex(index);
    // An index without a class and the invalid_SIDE class are both treated as invalid_background,
    // so the step check below sees neither of them.
    const auto modelClass = found && *found != ekyc_sdk::CardValidationClass::invalid_SIDE
                                ? *found
                                : ekyc_sdk::CardValidationClass::invalid_background;
    const bool accepted = ekyc_sdk::CardValidation::_validation(modelClass, step);
    const auto reported = ekyc_sdk::CardValidation::reportedClass(modelClass, accepted);
    // The index is the model's raw choice, while the class and both messages come from the class
    // after the step check. The two need not agree, which helps to tell a wrong model answer from
    // a refused step.
    Json out{{"index", index},
             {"class", ekyc_sdk::name(reported)},
             {"accepted", accepted},
             {"message", ekyc_sdk::message(reported)},
             {"screenMessage", ekyc_sdk::getMessageFromCardValidationResult(reported)},
             {"scores", scoresJson(*scores)}};
    return {out.dump(), 0};
}

Json tensorsJson(const ekyc_sdk::TfliteInterpreter &interpreter, bool inputs)
{
    Json list = Json::array();
    const int count = inputs ? interpreter.inputCount() : interpreter.outputCount();
    for (int i = 0; i < count; ++i) {
        const auto info = inputs ? interpreter.inputInfo(i) : interpreter.outputInfo(i);
        list.push_back({{"shape", info.shape}, {"type", ekyc_sdk::tensorTypeName(info.type)}});
    }
    return list;
}

// Goes through all contracts even after a failure, so one run shows every problem. The exit status
// is 1 as soon as one model fails, but the full list is still printed.
CommandOutput checkModels(const std::vector<std::string> &args, const std::string &assetsDir)
{
    const Options options = parseOptions(args, {"--dir"});
    if (!options.positional.empty())
        throw UsageError{"check-models takes no positional argument"};
    // --dir may name the folder of the model files or the assets folder above it.
    std::filesystem::path dir = options.get("--dir").value_or(assetsDir + "/models");
    // With --dir assets the files are looked up in assets/models if that folder exists; with --dir
    // assets/models and no further models folder inside, the path stays as given.
    if (std::filesystem::is_directory(dir / "models"))
        dir /= "models";
    if (!std::filesystem::is_directory(dir))
        return errorOutput("not a folder: " + dir.string());

    Json results = Json::array();
    bool allOk = true;
    for (const ekyc_sdk::ModelContract &contract : ekyc_sdk::modelContracts()) {
        // Only the file name of the asset is used, because dir already points at the folder that
        // holds the files.
        const std::filesystem::path file = dir / std::filesystem::path(contract.asset).filename();
        Json entry{
            {"file", file.string()}, {"asset", contract.asset}, {"contract", contract.description}};
        std::vector<std::string> problems;
        auto interpreter = ekyc_sdk::TfliteInterpreter::fromFile(file);
        if (!interpreter) {
            // A file that cannot be loaded has no tensors to list, so its entry lacks inputs and
            // outputs and carries the load error as its only problem.
            problems.push_back(interpreter.error());
        } else {
            entry["inputs"] = tensorsJson(**interpreter, true);
            entry["outputs"] = tensorsJson(**interpreter, false);
            problems = contract.check(**interpreter);
        }
        entry["ok"] = problems.empty();
        entry["errors"] = problems;
        allOk = allOk && problems.empty();
        results.push_back(std::move(entry));
    }
    return {results.dump(), allOk ? 0 : 1};
}

} // namespace

std::string usageText()
{
    return "usage: ekyc-sdk convert FRAME [--rotate 0|90|180|270] "
           "[--crop SCREEN_W,SCREEN_H,LEFT,TOP,MASK_W,MASK_H] --out OUT.rgba|OUT.png\n"
           "       ekyc-sdk classify-card IMAGE|FRAME [--step CARDFRONT|CARDBACK] [--model FILE]\n"
           "                [--rotate 0|90|180|270] [--crop ...] (a dumped Android frame is turned\n"
           "                by its FRAME.json's sensor orientation unless --rotate is given)\n"
           "       ekyc-sdk check-models [--dir DIR]\n" +
           faceUsageText() +
           "FRAME is --frame FRAME.json or --format yuv420|bgra8888 --width W --height H\n"
           "         --plane FILE[:ROWSTRIDE[:PIXELSTRIDE]] (once per plane)\n";
}

// Nothing derived from std::exception leaves this function, and neither does a UsageError: each
// becomes a CommandOutput, so the caller only has to print it and exit.
CommandOutput runCommand(const std::vector<std::string> &args, const std::string &defaultAssetsDir)
{
    try {
        if (args.empty())
            throw UsageError{"no command given"};
        if (args[0] == "convert")
            return convert(args);
        if (args[0] == "classify-card")
            return classifyCard(args, defaultAssetsDir);
        if (args[0] == "check-models")
            return checkModels(args, defaultAssetsDir);
        // An empty optional means that the word is no face command either, which leads to the
        // error below. A face command that failed still returns an output and ends here.
        if (auto face = runFaceCommand(args, defaultAssetsDir))
            return *face;
        throw UsageError{"unknown command " + args[0]};
    } catch (const UsageError &e) {
        return errorOutput(e.message, kUsageExit);
    } catch (const std::exception &e) {
        return errorOutput(e.what());
    }
}

} // namespace ekyc_cli
