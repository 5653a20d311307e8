#include "tests/unit/ekyc_sdk/test_face_support.h"
#include "tools/ekyc_sdk_cli/cli_commands.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

struct ToolRun
{
    nlohmann::json json;
    int exitCode;
};

ToolRun run(std::vector<std::string> args)
{
    const auto out = ekyc_cli::runCommand(args, (face_test::bundleRoot() / "assets").string());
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
    ASSERT_EQ(d["landmarks"].size(), 6u);
    EXPECT_EQ(d["landmarks"][0].size(), 2u);

    EXPECT_TRUE(run({"detect", photo("coffee.png")}).json["detections"].empty());
}

TEST(FaceCli, FaceFrameGivesBothVerdictsAndTheSignFollowsThePlatform)
{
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
    EXPECT_NE(a.json["detection"]["headTurn"].get<double>(), 0.0);
    EXPECT_DOUBLE_EQ(a.json["detection"]["headTurn"].get<double>(),
                     -b.json["detection"]["headTurn"].get<double>());

    const ToolRun none = run({"face-frame", photo("coffee.png"), "--screen", "400,400", "--mask",
                              "50,50,200,200", "--platform", "ios"});
    ASSERT_EQ(none.exitCode, 0) << none.json.dump();
    EXPECT_EQ(none.json["detection"]["name"], "NO_FACE");
    EXPECT_EQ(none.json["liveness"]["name"], "NO_FACE");
    EXPECT_TRUE(none.json["liveness"]["scores"].is_null());
}

TEST(FaceCli, BadArgumentsAreUsageErrorsAndBadFilesAreFailures)
{
    EXPECT_EQ(run({"detect"}).exitCode, 2);
    EXPECT_EQ(run({"face-frame", photo("astronaut.png"), "--screen", "1,2"}).exitCode, 2);
    EXPECT_EQ(run({"face-frame", photo("astronaut.png"), "--screen", "1,2", "--mask", "0,0,1,1",
                   "--platform", "web"})
                  .exitCode,
              2);
    EXPECT_EQ(run({"detect", "/nonexistent.png"}).exitCode, 1);
    EXPECT_EQ(
        run({"classify-face", photo("astronaut.png"), "--model", "/nonexistent.tflite"}).exitCode,
        1);
}
