/*
 * Runs the command-line tool's commands inside the test process and checks the exit code and the
 * JSON they produce. Arguments go through run(), which adds the bundle's asset folder and parses
 * the output. Pictures come from the shared photos, or from a camera dump written by
 * writeAndroidDump(), which tests that a frame's own description steers the result. Exit code 0
 * means the command ran, even when its verdict is negative; 1 stands for a file that could not be
 * used and 2 for wrong arguments.
 */
#include "ekyc_sdk/src/utils/image_utils.h"
#include "tests/unit/ekyc_sdk/test_face_support.h"
#include "tools/ekyc_sdk_cli/cli_commands.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

struct ToolRun
{
    nlohmann::json json;
    int exitCode;
};

ToolRun run(std::vector<std::string> args)
{
    const auto out = ekyc_cli::runCommand(args, (face_test::bundleRoot() / "assets").string());
    // parse() throws on malformed text, so a failing command has to print valid JSON too.
    return {nlohmann::json::parse(out.json), out.exitCode};
}

std::string photo(const char *name)
{
    return face_test::photo(name).string();
}

} // namespace

TEST(FaceCli, DetectPrintsBoxesAndKeyPoints)
{
    const ToolRun one = run({"detect", photo("astronaut.png")});
    ASSERT_EQ(one.exitCode, 0) << one.json.dump();
    ASSERT_EQ(one.json["detections"].size(), 1u);
    const auto &d = one.json["detections"][0];
    for (const char *key : {"score", "xMin", "yMin", "width", "height"})
        EXPECT_TRUE(d[key].is_number()) << key;
    // Six key points, each one a pair of numbers.
    ASSERT_EQ(d["landmarks"].size(), 6u);
    EXPECT_EQ(d["landmarks"][0].size(), 2u);

    // A picture without a face is a normal result with an empty list, not an error.
    EXPECT_TRUE(run({"detect", photo("coffee.png")}).json["detections"].empty());
}

TEST(FaceCli, FaceFrameGivesBothVerdictsAndTheSignFollowsThePlatform)
{
    // The platform is left out so that the two runs differ in nothing else.
    const std::vector<std::string> base{"face-frame", photo("astronaut.png"), "--screen", "512,512",
                                        "--mask",     "140,40,200,200",       "--lens",   "front"};
    auto ios = base;
    ios.insert(ios.end(), {"--platform", "ios"});
    auto android = base;
    android.insert(android.end(), {"--platform", "android"});
    const ToolRun a = run(ios);
    const ToolRun b = run(android);
    ASSERT_EQ(a.exitCode, 0) << a.json.dump();
    ASSERT_EQ(b.exitCode, 0) << b.json.dump();
    EXPECT_EQ(a.json["detection"]["name"], "VALID");
    EXPECT_EQ(a.json["detections"].size(), 1u);
    EXPECT_EQ(a.json["faceInCenterBox"].size(), 1u);
    EXPECT_EQ(a.json["liveness"]["scores"].size(), 5u);
    // Checked before the sign, because a turn of 0 would equal its own negative and the next
    // comparison would prove nothing.
    EXPECT_NE(a.json["detection"]["headTurn"].get<double>(), 0.0);
    EXPECT_DOUBLE_EQ(a.json["detection"]["headTurn"].get<double>(),
                     -b.json["detection"]["headTurn"].get<double>());

    // No face still exits with 0, and the scores are null instead of an empty list.
    const ToolRun none = run({"face-frame", photo("coffee.png"), "--screen", "400,400", "--mask",
                              "50,50,200,200", "--platform", "ios"});
    ASSERT_EQ(none.exitCode, 0) << none.json.dump();
    EXPECT_EQ(none.json["detection"]["name"], "NO_FACE");
    EXPECT_EQ(none.json["liveness"]["name"], "NO_FACE");
    EXPECT_TRUE(none.json["liveness"]["scores"].is_null());
}

// A dump as the host writes it: an Android frame of the picture as a front sensor at 270 degrees
// delivers it (turned a quarter clockwise), with the camera named in FRAME.json.
std::filesystem::path writeAndroidDump(const ekyc_sdk::RgbaImage &upright,
                                       const std::filesystem::path &dir)
{
    // The quarter turn here and the 270 degrees named in the descriptor add up to 360, so a reader
    // that follows the descriptor gets the upright picture back.
    const ekyc_sdk::RgbaImage turned = *ekyc_sdk::ImageUtils::rotateClockwise(upright, 90);
    const int w = turned.width, h = turned.height, cw = (w + 1) / 2, ch = (h + 1) / 2;
    std::vector<uint8_t> y(size_t(w) * h), u(size_t(cw) * ch), v(size_t(cw) * ch);
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            const uint32_t p = turned.pixels[size_t(row) * w + col];
            const double r = ekyc_sdk::redOf(p), g = ekyc_sdk::greenOf(p), b = ekyc_sdk::blueOf(p);
            // Needs no clamp: the three weights add up to 1, so the result stays within 0..255.
            y[size_t(row) * w + col] = uint8_t(std::lround(0.299 * r + 0.587 * g + 0.114 * b));
            // Chroma is taken from the top left pixel of each 2 x 2 block, without averaging.
            // Since cw and ch are rounded up, an odd last row or column has a slot as well.
            if (row % 2 == 0 && col % 2 == 0) {
                const size_t at = size_t(row / 2) * cw + col / 2;
                // The clamp matters at the extremes: pure blue gives 128 + 127.5 = 255.5, which
                // rounds to 256 and would wrap to 0 in a byte.
                u[at] = uint8_t(
                    std::clamp(std::lround(128 - 0.168736 * r - 0.331264 * g + 0.5 * b), 0L, 255L));
                v[at] = uint8_t(
                    std::clamp(std::lround(128 + 0.5 * r - 0.418688 * g - 0.081312 * b), 0L, 255L));
            }
        }
    }
    nlohmann::json planes = nlohmann::json::array();
    const std::pair<const char *, const std::vector<uint8_t> *> files[] = {
        {"y.bin", &y}, {"u.bin", &u}, {"v.bin", &v}};
    for (const auto &[name, bytes] : files) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the tool reads it.
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes->data()), std::streamsize(bytes->size()));
        // Comparing addresses tells the luma plane from the chroma planes, whose rows are only cw
        // bytes long. Plane width and height are null, so a reader has to manage without them.
        planes.push_back({{"file", name},
                          {"bytesPerRow", bytes == &y ? w : cw},
                          {"bytesPerPixel", 1},
                          {"width", nullptr},
                          {"height", nullptr}});
    }
    const nlohmann::json descriptor{{"format", "yuv420"},
                                    {"width", w},
                                    {"height", h},
                                    {"planes", planes},
                                    {"lensDirection", "front"},
                                    {"sensorOrientation", 270}};
    std::ofstream(dir / "FRAME.json") << descriptor.dump();
    return dir / "FRAME.json";
}

TEST(FaceCli, FaceFrameTakesTheCameraFromTheDump)
{
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "face_dump";
    // Does not fail if the folder is left from an earlier run; the files in it are overwritten.
    std::filesystem::create_directories(dir);
    const auto dump =
        writeAndroidDump(face_test::readPicture(face_test::photo("astronaut.png")), dir).string();
    // Lens and sensor orientation are not given, so they have to come from the dump.
    const std::vector<std::string> base{"face-frame", dump,     "--screen",
                                        "512,512",    "--mask", "140,40,200,200"};
    const ToolRun described = run(base);
    ASSERT_EQ(described.exitCode, 0) << described.json.dump();
    EXPECT_EQ(described.json["detection"]["name"], "VALID") << "turned upright as the dump says";

    auto overridden = base;
    // With 0 in place of 270 the picture stays on its side and the face is no longer VALID, though
    // the command itself still succeeds.
    overridden.insert(overridden.end(), {"--sensor-orientation", "0"});
    const ToolRun sideways = run(overridden);
    ASSERT_EQ(sideways.exitCode, 0) << sideways.json.dump();
    EXPECT_NE(sideways.json["detection"]["name"], "VALID") << "the flag wins over the dump";
}

TEST(FaceCli, BadArgumentsAreUsageErrorsAndBadFilesAreFailures)
{
    // The first three are refused for their arguments alone: no picture, no mask, and an unknown
    // platform.
    EXPECT_EQ(run({"detect"}).exitCode, 2);
    EXPECT_EQ(run({"face-frame", photo("astronaut.png"), "--screen", "1,2"}).exitCode, 2);
    EXPECT_EQ(run({"face-frame", photo("astronaut.png"), "--screen", "1,2", "--mask", "0,0,1,1",
                   "--platform", "web"})
                  .exitCode,
              2);
    // The arguments are well formed here, but the named picture or model does not exist.
    EXPECT_EQ(run({"detect", "/nonexistent.png"}).exitCode, 1);
    EXPECT_EQ(
        run({"classify-face", photo("astronaut.png"), "--model", "/nonexistent.tflite"}).exitCode,
        1);
}
