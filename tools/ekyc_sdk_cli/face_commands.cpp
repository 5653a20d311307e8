/*
 * Runs the face models from the command line. detect and classify-face put one picture through one
 * model directly, while face-frame sends a camera frame through a detection worker and, if exactly
 * one face lies in the centre box, through a liveness worker. The workers post their answers to an
 * AnswerQueue that the calling thread drains, so the waiting state is changed on that thread
 * alone. Bad words are thrown as UsageError and unreadable input as runtime_error; runFaceCommand
 * turns both into an error output.
 */
#include "tools/ekyc_sdk_cli/face_commands.h"

#include "ekyc_sdk/src/ai_service/detector.h"
#include "ekyc_sdk/src/ai_service/face_liveness.h"
#include "ekyc_sdk/src/ai_service/models/model_contracts.h"
#include "ekyc_sdk/src/face_validation/face_validation.h"
#include "ekyc_sdk/src/utils/detect_isolate.h"
#include "ekyc_sdk/src/utils/face_liveness_isolate.h"
#include "ekyc_sdk/src/utils/sdk_environment.h"
#include "tools/ekyc_sdk_cli/cli_options.h"
#include "tools/ekyc_sdk_cli/frame_input.h"
#include "tools/ekyc_sdk_cli/image_files.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>

namespace ekyc_cli {

using ekyc_sdk::Detection;
using ekyc_sdk::RgbaImage;
using Json = nlohmann::ordered_json;

namespace {

// JSON has no NaN or infinity, so such a value is written as null and its key or list position is
// kept.
Json real(double value)
{
    return std::isfinite(value) ? Json(value) : Json(nullptr);
}

Json detectionsJson(const std::vector<Detection> &detections)
{
    Json list = Json::array();
    for (const Detection &d : detections) {
        Json landmarks = Json::array();
        for (const auto &k : d.landmarks)
            landmarks.push_back(Json::array({real(k.x), real(k.y)}));
        list.push_back({{"score", real(d.score)},
                        {"xMin", real(d.xMin)},
                        {"yMin", real(d.yMin)},
                        {"width", real(d.width)},
                        {"height", real(d.height)},
                        {"landmarks", std::move(landmarks)}});
    }
    return list;
}

Json scoresJson(const std::vector<float> &scores)
{
    Json list = Json::array();
    for (const float s : scores)
        list.push_back(real(s));
    return list;
}

// A path given by the flag is used as it stands and is not looked up below the assets folder.
std::filesystem::path modelFile(const Options &options, const std::string &flag,
                                const std::string &assetsDir, const char *asset)
{
    if (auto given = options.get(flag))
        return *given;
    return std::filesystem::path(assetsDir) / asset;
}

// Throws instead of returning an error, so a caller that gets past this line has a picture. Wrong
// words become a UsageError and an unreadable file a runtime_error, which keeps their exit
// statuses apart.
RgbaImage pictureArgument(const Options &options, const char *command)
{
    if (options.positional.size() != 1)
        throw UsageError{std::string(command) + " needs exactly one IMAGE"};
    auto image = readImage(options.positional[0]);
    if (!image)
        throw std::runtime_error(image.error());
    return std::move(image).value();
}

CommandOutput detect(const std::vector<std::string> &args, const std::string &assetsDir)
{
    const Options options = parseOptions(args, {"--model"});
    const RgbaImage image = pictureArgument(options, "detect");
    ekyc_sdk::Detector detector(
        modelFile(options, "--model", assetsDir, ekyc_sdk::kFaceDetectorAsset));
    // The constructor returns nothing to check, so a model that failed to load has to be asked for
    // here, before predict is used.
    if (!detector.isLoaded())
        return errorOutput("the face detector model could not be loaded");
    const auto found = detector.predict(image);
    // Only a missing result is an error. A picture without a face gives an empty list, which is
    // printed as a normal answer with status 0.
    if (!found)
        return errorOutput("the face detector gave no result");
    return {Json{{"detections", detectionsJson(*found)}}.dump(), 0};
}

CommandOutput classifyFace(const std::vector<std::string> &args, const std::string &assetsDir)
{
    const Options options = parseOptions(args, {"--model"});
    const RgbaImage image = pictureArgument(options, "classify-face");
    ekyc_sdk::FaceLiveness classifier(
        modelFile(options, "--model", assetsDir, ekyc_sdk::kFaceLivenessAsset));
    if (!classifier.isLoaded())
        return errorOutput("the face liveness model could not be loaded");
    const auto scores = classifier.predict(image);
    // An empty score list counts as a failure, since no highest index can be taken from it.
    if (!scores || scores->empty())
        return errorOutput("the face liveness classifier gave no result");
    const int index = ekyc_sdk::FaceValidation::_getMaxIndex(*scores);
    const auto verdict = ekyc_sdk::FaceValidation::livenessClassFromIndex(index);
    return {
        Json{{"scores", scoresJson(*scores)}, {"index", index}, {"class", ekyc_sdk::name(verdict)}}
            .dump(),
        0};
}

// The owner's thread of the tool: the workers' answers queue here and run on main.
class AnswerQueue
{
public:
    // The returned function holds its own reference to the shared state. A worker that posts after
    // the queue object is gone still finds a live mutex and deque; its task is then simply not
    // run.
    ekyc_sdk::Executor executor()
    {
        return [shared = m_shared](std::function<void()> task) {
            {
                // The inner block releases the lock before the notify, so the woken thread does
                // not have to wait for it straight away.
                std::lock_guard lock(shared->mutex);
                shared->tasks.push_back(std::move(task));
            }
            shared->wake.notify_one();
        };
    }
    /// Runs the next task; false if none came within the patience (a wedged worker).
    bool runOne()
    {
        std::function<void()> task;
        {
            std::unique_lock lock(m_shared->mutex);
            // The condition is checked before waiting and after each wake-up, so a task queued
            // earlier is taken at once and a spurious wake-up does no harm. After 120 seconds
            // without a task the wait gives up.
            if (!m_shared->wake.wait_for(lock, std::chrono::seconds(120),
                                         [&] { return !m_shared->tasks.empty(); }))
                return false;
            task = std::move(m_shared->tasks.front());
            m_shared->tasks.pop_front();
        }
        // Runs after the lock is released. A task that posts another one would otherwise try to
        // lock a mutex its own thread already holds.
        task();
        return true;
    }

private:
    struct Shared
    {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<std::function<void()>> tasks;
    };
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
};

// Accepts three forms: the frame flags, a .json descriptor as the positional argument, or a
// picture that is repacked as a frame.
ekyc_sdk::CameraImage frameArgument(const Options &options)
{
    const FrameSource source = frameSource(options);
    // Both sides are equal when flags and a positional are given together and when both are
    // missing, so either case is refused.
    if (options.positional.size() > 1 || (options.positional.size() == 1) == source.given())
        throw UsageError{"face-frame needs exactly one FRAME"};
    if (source.given()) {
        auto frame = readFrame(source);
        if (!frame)
            throw std::runtime_error(frame.error());
        return std::move(frame).value();
    }
    const std::filesystem::path file = options.positional[0];
    if (file.extension() == ".json") {
        auto frame = readFrameDescriptor(file);
        if (!frame)
            throw std::runtime_error(frame.error());
        return std::move(frame).value();
    }
    // A picture stands for the frame an iOS camera would deliver: one BGRA plane.
    auto image = readImage(file);
    if (!image)
        throw std::runtime_error(image.error());
    ekyc_sdk::CameraImage frame{
        ekyc_sdk::ImageFormatGroup::bgra8888, image->width, image->height, {}};
    ekyc_sdk::CameraPlane plane;
    // The rows are packed without padding, so a picture 640 wide has 2560 bytes per row. This must
    // agree with the loop below, which appends four bytes per pixel and nothing between rows.
    plane.bytesPerRow = image->width * 4;
    plane.bytesPerPixel = 4;
    plane.width = image->width;
    plane.height = image->height;
    // The order blue, green, red, alpha is what the bgra8888 format promises to whoever reads the
    // plane.
    for (const uint32_t p : image->pixels)
        plane.bytes.insert(plane.bytes.end(), {ekyc_sdk::blueOf(p), ekyc_sdk::greenOf(p),
                                               ekyc_sdk::redOf(p), ekyc_sdk::alphaOf(p)});
    frame.planes.push_back(std::move(plane));
    return frame;
}

// The frame descriptor named by --frame or as the FRAME argument, if any.
std::optional<std::filesystem::path> descriptorArgument(const Options &options)
{
    if (auto file = options.get("--frame"))
        return std::filesystem::path(*file);
    // Uses the same extension test as frameArgument, so a positional read as a descriptor there
    // also supplies the camera details here.
    if (options.positional.size() == 1 &&
        std::filesystem::path(options.positional[0]).extension() == ".json")
        return std::filesystem::path(options.positional[0]);
    return std::nullopt;
}

// Settles every setting first, by flag, then by dump, then by a default; only then are models
// loaded and workers started. Detection and liveness are judged separately, and both verdicts are
// printed even if the first one is negative.
CommandOutput faceFrame(const std::vector<std::string> &args, const std::string &assetsDir)
{
    const Options options =
        parseOptions(args, {"--frame", "--format", "--width", "--height", "--plane", "--screen",
                            "--mask", "--platform", "--lens", "--sensor-orientation",
                            "--detector-model", "--liveness-model"});
    const auto screen = options.get("--screen");
    const auto mask = options.get("--mask");
    if (!screen || !mask)
        throw UsageError{"face-frame needs --screen W,H and --mask L,T,W,H"};
    ekyc_sdk::SdkConfig config;
    const auto s = parseNumbers("--screen", *screen, 2);
    const auto m = parseNumbers("--mask", *mask, 4);
    config.screenSize = {s[0], s[1]};
    config.maskView = {m[0], m[1], m[2], m[3]};
    config.validationStep = ekyc_sdk::ValidationStep::CARDBACK;

    const ekyc_sdk::CameraImage frame = frameArgument(options);
    // A dump of the host says which camera took it and how it is turned, and its layout says
    // the platform; flags still override.
    FrameCamera dumped;
    // Without a descriptor `dumped` stays empty, and the fallbacks below go on to their fixed
    // defaults.
    if (const auto descriptor = descriptorArgument(options)) {
        auto read = readFrameCamera(*descriptor);
        if (!read)
            throw std::runtime_error(read.error());
        dumped = std::move(read).value();
    }
    // The layout alone is not enough: a plain picture is also repacked as bgra8888, but it has no
    // descriptor, so its platform stays android unless --platform says otherwise.
    const bool describedIos = descriptorArgument(options).has_value() &&
                              frame.format == ekyc_sdk::ImageFormatGroup::bgra8888;
    const std::string platformName =
        options.get("--platform").value_or(describedIos ? "ios" : "android");
    if (platformName != "ios" && platformName != "android")
        throw UsageError{"--platform must be ios or android"};
    const auto platform =
        platformName == "ios" ? ekyc_sdk::TargetPlatform::ios : ekyc_sdk::TargetPlatform::android;
    // The flag wins over the dump, and the dump over "front". The check below sees the final
    // value, so an unknown lens name in a dump is refused just like one typed in.
    const std::string lens = options.get("--lens").value_or(dumped.lensDirection.value_or("front"));
    if (lens != "front" && lens != "back" && lens != "external")
        throw UsageError{"--lens must be front, back or external"};
    // The same precedence as for the lens, ending in 0. A dumped orientation also has to pass the
    // check for quarter turns.
    const int orientation =
        options.get("--sensor-orientation")
            ? parseIntArg("--sensor-orientation", *options.get("--sensor-orientation"))
            : dumped.sensorOrientation.value_or(0);
    if (orientation != 0 && orientation != 90 && orientation != 180 && orientation != 270)
        throw UsageError{"--sensor-orientation must be 0, 90, 180 or 270"};
    // The last branch can stand for external without a test, because any other name has been
    // refused above.
    config.camera = {lens,
                     lens == "front"  ? ekyc_sdk::CameraLensDirection::front
                     : lens == "back" ? ekyc_sdk::CameraLensDirection::back
                                      : ekyc_sdk::CameraLensDirection::external,
                     orientation};

    // The environment gets the folder above the assets: an assetsDir of /opt/app/assets sets
    // /opt/app.
    ekyc_sdk::setSdkEnvironment({platform, std::filesystem::path(assetsDir).parent_path()});
    ekyc_sdk::Detector detector(
        modelFile(options, "--detector-model", assetsDir, ekyc_sdk::kFaceDetectorAsset));
    ekyc_sdk::FaceLiveness classifier(
        modelFile(options, "--liveness-model", assetsDir, ekyc_sdk::kFaceLivenessAsset));
    if (!detector.isLoaded())
        return errorOutput("the face detector model could not be loaded");
    if (!classifier.isLoaded())
        return errorOutput("the face liveness model could not be loaded");

    // The frame goes through the two workers exactly as on the liveness screen; the answers
    // come back to this thread, where the rules judge them.
    AnswerQueue queue;
    // Declared after the models and the queue, the workers are destroyed before them. Keep this
    // order, since the workers are sent the addresses of interpreters that the detector and the
    // classifier own.
    ekyc_sdk::DetectIsolate detectWorker;
    ekyc_sdk::FaceLivenessIsolate livenessWorker;
    detectWorker.start(queue.executor());
    livenessWorker.start(queue.executor());
    // Each turn runs one posted task and then looks at both workers again. If no task arrives
    // within the patience of the queue, the command gives up instead of hanging.
    while (!detectWorker.isReady() || !livenessWorker.isReady())
        if (!queue.runOne())
            return errorOutput("the workers did not start");

    // Written only by tasks that this thread runs through the queue, so it needs no lock.
    std::optional<ekyc_sdk::IsolateAnswer> received;
    const ekyc_sdk::Executor post = queue.executor();
    const ekyc_sdk::AnswerPort port = [&received, post](ekyc_sdk::IsolateAnswer answer) {
        // std::function needs a callable that can be copied, so the answer is moved into a
        // shared_ptr and the task copies just the pointer.
        auto shared = std::make_shared<ekyc_sdk::IsolateAnswer>(std::move(answer));
        post([&received, shared] { received = std::move(*shared); });
    };
    const auto await = [&]() -> bool {
        // Needed before each wait: moving the value out of an optional leaves it engaged, so the
        // old detection answer would end the second wait at once. Resetting after the send loses
        // nothing, because a new answer lands here only when runOne runs its task.
        received.reset();
        while (!received)
            if (!queue.runOne())
                return false;
        return true;
    };

    if (!detectWorker.send({frame, detector.interpreter()->address(), port, config}) || !await())
        return errorOutput("the detection worker did not answer");
    // Requests go out one at a time, so the answer just received belongs to the detection request
    // and has this type.
    const auto found = std::get<ekyc_sdk::DetectionAnswer>(std::move(*received));
    if (!found.error.empty())
        return errorOutput("the frame could not be examined: " + found.error);

    const auto detectVerdict = ekyc_sdk::FaceValidation::judgeDetections(
        found.detections, found.faceInCenterBox, config, platform);
    std::optional<std::vector<float>> scores;
    // With no face or with several in the box, liveness is not asked and the scores stay empty.
    // judgeLiveness is given that empty value, and the output shows null for the scores.
    if (found.faceInCenterBox.size() == 1) {
        if (!livenessWorker.send({found.boxImage, classifier.interpreter()->address(), port,
                                  found.faceInCenterBox}) ||
            !await())
            return errorOutput("the liveness worker did not answer");
        scores = std::get<ekyc_sdk::LivenessAnswer>(std::move(*received)).scores;
    }
    // Reached with or without scores, so the output always has a liveness verdict.
    const auto livenessVerdict =
        ekyc_sdk::FaceValidation::judgeLiveness(found.detections, found.faceInCenterBox, scores);

    // References into `found`, which lives until the end of the function, so neither picture is
    // copied for its size.
    const ekyc_sdk::RgbaImage &picture = found.image.image();
    const ekyc_sdk::RgbaImage &crop = found.boxImage.image();
    Json out{
        {"frame", {{"width", picture.width}, {"height", picture.height}}},
        {"crop", {{"width", crop.width}, {"height", crop.height}}},
        {"detections", detectionsJson(found.detections)},
        {"faceInCenterBox", detectionsJson(found.faceInCenterBox)},
        {"detection",
         {{"valid", detectVerdict.isValid},
          {"name", ekyc_sdk::name(detectVerdict.verdict)},
          {"message", ekyc_sdk::enMessage(detectVerdict.verdict)},
          {"headTurn", real(detectVerdict.headTurn)}}},
        {"liveness",
         {{"valid", livenessVerdict == ekyc_sdk::FaceValidationClass::VALID},
          {"name", ekyc_sdk::name(livenessVerdict)},
          {"message", ekyc_sdk::vnMessage(livenessVerdict)},
          {"scores", scores ? scoresJson(*scores) : Json(nullptr)}}},
    };
    return {out.dump(), 0};
}

} // namespace

// Begins with the indentation of a follow-up line and ends with a newline, because usageText
// places it between its own command lines and the explanation of FRAME.
std::string faceUsageText()
{
    return "       ekyc-sdk detect IMAGE [--model FILE]\n"
           "       ekyc-sdk classify-face IMAGE [--model FILE]\n"
           "       ekyc-sdk face-frame FRAME|FRAME.json|IMAGE --screen W,H --mask L,T,W,H\n"
           "                [--platform ios|android] [--lens front|back|external] "
           "[--sensor-orientation 0|90|180|270]\n"
           "                [--detector-model FILE] [--liveness-model FILE]\n"
           "         (an IMAGE given as the frame is sent as an iOS BGRA frame; a dump's "
           "FRAME.json\n"
           "          gives the lens, the sensor orientation and, by its layout, the platform)\n";
}

// An empty optional means only that the first word is not a face command, so the caller can report
// it as unknown. A command that was recognised but failed returns an output with an error in it.
std::optional<CommandOutput> runFaceCommand(const std::vector<std::string> &args,
                                            const std::string &defaultAssetsDir)
{
    if (args.empty())
        return std::nullopt;
    try {
        if (args[0] == "detect")
            return detect(args, defaultAssetsDir);
        if (args[0] == "classify-face")
            return classifyFace(args, defaultAssetsDir);
        if (args[0] == "face-frame")
            return faceFrame(args, defaultAssetsDir);
    } catch (const UsageError &e) {
        return errorOutput(e.message, kUsageExit);
    } catch (const std::exception &e) {
        return errorOutput(e.what());
    }
    return std::nullopt;
}

} // namespace ekyc_cli
