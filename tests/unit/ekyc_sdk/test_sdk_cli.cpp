/*
 * Runs the command line tool as a child process and checks its exit code, the JSON it prints and
 * the files it writes. A test builds a synthetic camera frame, writeFrame stores it in a temporary
 * directory, and runTool passes the descriptor's path to the tool. Expected values are computed in
 * this process, from the image helpers and reference conversion or from the prototype table, so
 * the tool is compared with the library it wraps.
 */
#include "ekyc_sdk/src/ai_service/models/stand_in_prototypes.h"
#include "ekyc_sdk/src/utils/image_utils.h"
#include "tests/unit/ekyc_sdk/support/model_files.h"
#include "tests/unit/ekyc_sdk/support/test_frames.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <sys/wait.h>

using ekyc_sdk::CameraImage;
using ekyc_sdk::ImageUtils;
using nlohmann::json;

namespace {

struct ToolRun
{
    // Stays -1 when the pipe could not be opened, and is -1 again when the tool did not exit
    // normally, for example when a signal ended it.
    int exitCode = -1;
    std::string out;
};

// The arguments reach a shell unchanged, so callers put paths in single quotes. Standard error is
// dropped, which leaves only standard output in the result for the tests to parse as JSON.
ToolRun runTool(const std::string &args)
{
    ToolRun run;
    const std::string command =
        std::string("'") + EKYC_TEST_SDK_TOOL + "' " + args + " 2>/dev/null";
    FILE *pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    // Reads until the pipe is empty before closing it; otherwise a tool with much output could
    // block or be cut off while writing.
    while (const size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        run.out.append(buffer, n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Writes the planes beside a descriptor and returns the descriptor's path.
std::filesystem::path writeFrame(const CameraImage &frame, const std::filesystem::path &dir,
                                 const json &camera = json::object())
{
    json planes = json::array();
    for (size_t i = 0; i < frame.planes.size(); ++i) {
        const auto &p = frame.planes[i];
        const std::string file = "plane" + std::to_string(i) + ".bin";
        ekyc_test::writeFile(dir / file, p.bytes);
        // An absent value is written as an explicit JSON null, so the key is there either way.
        const auto opt = [](const std::optional<int> &v) { return v ? json(*v) : json(nullptr); };
        planes.push_back({{"file", file},
                          {"bytesPerRow", p.bytesPerRow},
                          {"bytesPerPixel", opt(p.bytesPerPixel)},
                          {"width", opt(p.width)},
                          {"height", opt(p.height)}});
    }
    json descriptor{
        {"format", frame.format == ekyc_sdk::ImageFormatGroup::yuv420 ? "yuv420" : "bgra8888"},
        {"width", frame.width},
        {"height", frame.height},
        {"planes", planes}};
    // Camera keys are merged last, so they would replace a frame key of the same name.
    descriptor.update(camera);
    const auto path = dir / "frame.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the tool is started on it.
    std::ofstream(path) << descriptor.dump();
    return path;
}

// Spells the pixels out as red, green, blue, alpha, so comparing with the tool's file also fixes
// the byte order on disk.
std::vector<uint8_t> rgbaBytes(const ekyc_sdk::RgbaImage &image)
{
    std::vector<uint8_t> bytes;
    for (const uint32_t p : image.pixels)
        bytes.insert(bytes.end(), {ekyc_sdk::redOf(p), ekyc_sdk::greenOf(p), ekyc_sdk::blueOf(p),
                                   ekyc_sdk::alphaOf(p)});
    return bytes;
}

} // namespace

TEST(SdkTool, ConvertWritesTheReferenceBytesForBothFrameForms)
{
    ekyc_test::TempDir dir;
    const CameraImage frame = ekyc_test::randomYuvFrame(90, 50, 6, 2, 42);
    const auto descriptor = writeFrame(frame, dir.path());
    // The first two numbers are the screen size and the last four the mask view. They must stay
    // equal to the config below, from which the expected picture is cut.
    const std::string crop = "400,800,16,210,368,228";

    const auto run = runTool("convert --frame '" + descriptor.string() + "' --rotate 90 --crop " +
                             crop + " --out '" + (dir.path() / "a.rgba").string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    ekyc_sdk::SdkConfig config;
    config.screenSize = {400, 800};
    config.maskView = {16, 210, 368, 228};
    const auto expected = ImageUtils::cropImage(
        *ImageUtils::rotateClockwise(ekyc_test::referenceConvert(frame), 90), config);
    EXPECT_EQ(json::parse(run.out), (json{{"width", expected.width}, {"height", expected.height}}));
    EXPECT_EQ(ekyc_test::readFile(dir.path() / "a.rgba"), rgbaBytes(expected));

    // Builds path:bytesPerRow:bytesPerPixel with only the path in quotes; the shell joins the
    // parts into one argument. The frame must have bytesPerPixel set on each plane, since it is
    // dereferenced here.
    const auto p = [&](int i) {
        return "--plane '" + (dir.path() / ("plane" + std::to_string(i) + ".bin")).string() +
               "':" + std::to_string(frame.planes[i].bytesPerRow) + ":" +
               std::to_string(*frame.planes[i].bytesPerPixel);
    };
    // Uses the plane files that writeFrame already stored, so both ways of describing the frame
    // must give the same picture.
    const auto flags = runTool("convert --format yuv420 --width 90 --height 50 " + p(0) + " " +
                               p(1) + " " + p(2) + " --rotate 90 --crop " + crop + " --out '" +
                               (dir.path() / "b.rgba").string() + "'");
    ASSERT_EQ(flags.exitCode, 0) << flags.out;
    EXPECT_EQ(ekyc_test::readFile(dir.path() / "b.rgba"), rgbaBytes(expected));
}

TEST(SdkTool, ClassifiesACardFrame)
{
    ekyc_test::TempDir dir;
    const auto chip = ekyc_sdk::stand_in::kCardPrototypes[17]; // valid_front_chip
    const auto descriptor =
        writeFrame(ekyc_test::solidYuvFrame(64, 48, chip.r, chip.g, chip.b), dir.path());
    const auto run = runTool("classify-card --frame '" + descriptor.string() + "' --step CARDBACK");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const json out = json::parse(run.out);
    // The index still names the class that was recognised; the mismatch with the CARDBACK step
    // shows in the class name, the accepted flag and the message.
    EXPECT_EQ(out["index"], 17);
    EXPECT_EQ(out["class"], "invalid_SIDE");
    EXPECT_EQ(out["accepted"], false);
    EXPECT_EQ(out["screenMessage"], "Hãy sử dụng đúng mặt giấy tờ tùy thân");
    EXPECT_EQ(out["scores"].size(), 26u);
}

TEST(SdkTool, ClassifyCardTurnsADumpedAndroidFrameAsItsSensorIs)
{
    // Left half a chip card's colour, right half another class's: turned a quarter clockwise,
    // as a back sensor at 90 degrees needs, the left half is the top half that the mask takes.
    const auto chip = ekyc_sdk::stand_in::kCardPrototypes[17];
    const auto other = ekyc_sdk::stand_in::kCardPrototypes[3];
    CameraImage frame = ekyc_test::solidYuvFrame(64, 48, chip.r, chip.g, chip.b);
    const CameraImage right = ekyc_test::solidYuvFrame(64, 48, other.r, other.g, other.b);
    for (size_t i = 0; i < 3; ++i) {
        // The luma plane is 64 bytes wide and the two chroma planes 32. Taking the remainder by
        // this width gives the column only because the rows are packed without padding.
        const int width = i == 0 ? 64 : 32;
        for (size_t at = 0; at < frame.planes[i].bytes.size(); ++at) {
            if (int(at % size_t(width)) >= width / 2)
                frame.planes[i].bytes[at] = right.planes[i].bytes[at];
        }
    }
    ekyc_test::TempDir dir;
    const auto descriptor =
        writeFrame(frame, dir.path(), {{"lensDirection", "back"}, {"sensorOrientation", 90}});
    // A quarter turn makes the 64x48 frame 48x64, and the mask takes the upper 48x32 of that,
    // which is the former left half.
    const std::string command =
        "classify-card --frame '" + descriptor.string() + "' --crop 48,64,0,0,48,32";
    const auto turned = runTool(command);
    ASSERT_EQ(turned.exitCode, 0) << turned.out;
    EXPECT_EQ(json::parse(turned.out)["index"], 17);
    // With no turn the two colours stay side by side, so the mask no longer holds the chip colour
    // alone.
    const auto asIs = runTool(command + " --rotate 0");
    ASSERT_EQ(asIs.exitCode, 0) << asIs.out;
    EXPECT_NE(json::parse(asIs.out)["index"], 17) << "--rotate still overrides";
}

TEST(SdkTool, CheckModelsPassesOnTheBuiltModelsAndNamesABrokenOne)
{
    const auto good =
        runTool("check-models --dir '" + (ekyc_test::bundleRoot() / "assets").string() + "'");
    ASSERT_EQ(good.exitCode, 0) << good.out;
    const json results = json::parse(good.out);
    ASSERT_EQ(results.size(), 3u);
    for (const auto &r : results)
        EXPECT_TRUE(r["ok"].get<bool>()) << r.dump();

    ekyc_test::TempDir dir;
    // The files are copied straight into the directory, without the models folder that the first
    // run had, so the tool has to find them in either layout.
    for (const auto &entry :
         std::filesystem::directory_iterator(ekyc_test::bundleRoot() / "assets" / "models"))
        std::filesystem::copy(entry.path(), dir.path() / entry.path().filename());
    const auto detector = dir.path() / "face_detection_back.tflite";
    auto bytes = ekyc_test::readFile(detector);
    // Keeps the first third of the file: the model is still present and readable, and only its
    // content is broken.
    bytes.resize(bytes.size() / 3);
    ekyc_test::writeFile(detector, bytes);
    const auto bad = runTool("check-models --dir '" + dir.path().string() + "'");
    EXPECT_EQ(bad.exitCode, 1);
    const json badResults = json::parse(bad.out);
    // Results come in a fixed order with the detector first. A later entry still passes, so one
    // broken model does not end the check of the others.
    EXPECT_FALSE(badResults[0]["ok"].get<bool>());
    EXPECT_FALSE(badResults[0]["errors"].empty());
    EXPECT_TRUE(badResults[2]["ok"].get<bool>());
}

TEST(SdkTool, UsageAndInputErrorsExitNonZeroWithJson)
{
    ekyc_test::TempDir dir;
    struct Case
    {
        std::string args;
        int exitCode;
    };
    // Code 2 stands for a wrong command line and 1 for input that cannot be read. The SIDEWAYS
    // case has both problems and expects 2, so the step must be judged before the frame is opened.
    const Case cases[] = {
        {"frobnicate", 2},
        {"convert --format yuv420 --width 4 --height 4", 2},
        {"convert --format yuv420 --width 4 --height 4 --plane /nonexistent --out x.rgba", 1},
        {"convert --frame /nonexistent.json --out '" + (dir.path() / "x.rgba").string() + "'", 1},
        {"classify-card --frame /nonexistent.json --step SIDEWAYS", 2},
        {"check-models --dir /nonexistent", 1},
    };
    for (const Case &c : cases) {
        const auto run = runTool(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.out;
        // With exceptions off, text that is not JSON parses to a discarded value, for which
        // contains() is false; the check then fails instead of throwing.
        EXPECT_TRUE(json::parse(run.out, nullptr, false).contains("error")) << c.args;
    }
}
