/*
 * Exercises the model-building kit together with the TFLite runtime. Models come either straight
 * from the kit or from the files the build wrote, are loaded into an interpreter, fed computed
 * inputs, and judged against the upstream detector or the prototype tables. The random inputs use
 * fixed seeds, so a failure repeats with the same numbers.
 */
#include "ekyc_sdk/src/ai_service/models/stand_in_prototypes.h"
#include "ekyc_sdk/src/ai_service/tflite_interpreter.h"
#include "tests/unit/ekyc_sdk/support/model_files.h"
#include "tools/modelkit/src/model_io.h"
#include "tools/modelkit/src/model_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

using ekyc_sdk::TfliteInterpreter;

namespace {

// A load failure is recorded but does not stop the test: the caller gets null and has to assert on
// the pointer before using it.
std::unique_ptr<TfliteInterpreter> load(std::vector<uint8_t> bytes)
{
    auto created = TfliteInterpreter::fromBuffer(std::move(bytes));
    EXPECT_TRUE(created.ok()) << created.error();
    return created.ok() ? std::move(created).value() : nullptr;
}

std::vector<float> randomValues(size_t count, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<float> values(count);
    for (float &v : values)
        v = value(rng);
    return values;
}

// Copies the input and invokes afresh on each call, so reading two outputs of one model means two
// full runs on the same input.
std::vector<float> run(TfliteInterpreter &interpreter, const std::vector<float> &input, int output)
{
    EXPECT_TRUE(interpreter.copyInput(0, input).ok());
    EXPECT_TRUE(interpreter.invoke().ok());
    return interpreter.outputAsFloats(output).value();
}

// On a tie the lowest index wins, and an empty vector gives 0.
int argmax(const std::vector<float> &v)
{
    return static_cast<int>(std::max_element(v.begin(), v.end()) - v.begin());
}

} // namespace

TEST(ModelKit, BuildIsReproducibleAndIsWhatTheBuildWrote)
{
    const auto first = ekyc_modelkit::buildModelSet(EKYC_TEST_UPSTREAM_DETECTOR);
    const auto second = ekyc_modelkit::buildModelSet(EKYC_TEST_UPSTREAM_DETECTOR);
    ASSERT_TRUE(first.ok()) << first.error();
    ASSERT_TRUE(second.ok()) << second.error();
    ASSERT_EQ(first->size(), 3u);
    for (const auto &[asset, bytes] : *first) {
        EXPECT_EQ(bytes, second->at(asset)) << asset;
        // The build ran the kit in its own process.
        EXPECT_EQ(bytes, ekyc_test::readFile(ekyc_test::modelPath(asset))) << asset;
    }
}

TEST(ModelKit, UnchangedCopyOfTheUpstreamModelGivesBitIdenticalOutputs)
{
    const auto upstreamBytes = ekyc_test::readFile(EKYC_TEST_UPSTREAM_DETECTOR);
    const auto model = ekyc_modelkit::readModel(upstreamBytes);
    ASSERT_TRUE(model.ok()) << model.error();
    auto upstream = load(upstreamBytes);
    // The model goes through the object tree and back. Its bytes may be laid out differently
    // afterwards, so the test compares what the two models compute and not the files.
    auto copy = load(ekyc_modelkit::serializeModel(**model));
    ASSERT_TRUE(upstream && copy);
    const auto input = randomValues(128 * 128 * 3, 11);
    for (int output = 0; output < 2; ++output) {
        const auto a = run(*upstream, input, output);
        const auto b = run(*copy, input, output);
        // The sizes must agree first, because memcmp reads a.size() floats from both vectors.
        ASSERT_EQ(a.size(), b.size());
        // Comparing bytes is stricter than comparing floats with ==, which would take 0.0 and -0.0
        // as equal.
        EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0)
            << "output " << output;
    }
}

// The adapted detector on a 256 input equals the upstream one on its 2x2 average, boxes doubled.
TEST(ModelKit, AdaptedDetectorIsThePooledUpstreamWithBoxesInTheLargerInput)
{
    auto adapted = load(ekyc_test::readFile(ekyc_test::modelPath(ekyc_sdk::kFaceDetectorAsset)));
    auto upstream = load(ekyc_test::readFile(EKYC_TEST_UPSTREAM_DETECTOR));
    ASSERT_TRUE(adapted && upstream);
    const auto input256 = randomValues(256 * 256 * 3, 5);
    std::vector<float> input128(128 * 128 * 3);
    // Pixels are interleaved row by row: x 1, y 2, channel 0 is element (2 * 256 + 1) * 3 = 1539.
    const auto at = [&](int x, int y, int c) { return input256[(size_t(y) * 256 + x) * 3 + c]; };
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            for (int c = 0; c < 3; ++c)
                input128[(size_t(y) * 128 + x) * 3 + c] =
                    (at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                     at(2 * x + 1, 2 * y + 1, c)) /
                    4.0f;
    const auto boxes = run(*adapted, input256, 0);
    const auto scores = run(*adapted, input256, 1);
    const auto upBoxes = run(*upstream, input128, 0);
    const auto upScores = run(*upstream, input128, 1);
    ASSERT_EQ(boxes.size(), 896u * 16);
    ASSERT_EQ(scores.size(), 896u);
    // The tolerance grows with the coordinate: an upstream value of 100 must come out as 200
    // within 0.011. ASSERT stops at the first bad value instead of reporting up to 14336 of them.
    for (size_t i = 0; i < boxes.size(); ++i)
        ASSERT_NEAR(boxes[i], 2.0f * upBoxes[i], 1e-3f + 1e-4f * std::abs(upBoxes[i])) << i;
    for (size_t i = 0; i < scores.size(); ++i)
        ASSERT_NEAR(scores[i], upScores[i], 1e-3f) << i;
}

TEST(ModelKit, StandInClassifiersPickTheNearestPrototype)
{
    struct Model
    {
        const char *asset;
        std::span<const ekyc_sdk::stand_in::Rgb> prototypes;
    };
    const Model models[] = {
        {ekyc_sdk::kCardLivenessAsset, ekyc_sdk::stand_in::kCardPrototypes},
        {ekyc_sdk::kFaceLivenessAsset, ekyc_sdk::stand_in::kLivenessPrototypes}};
    for (const Model &m : models) {
        auto interpreter = load(ekyc_test::readFile(ekyc_test::modelPath(m.asset)));
        ASSERT_TRUE(interpreter);
        for (size_t k = 0; k < m.prototypes.size(); ++k) {
            const auto p = m.prototypes[k];
            // The prototype itself, and a noisy picture whose mean is 30 off in red.
            std::mt19937 rng(static_cast<uint32_t>(k));
            std::uniform_int_distribution<int> noise(-60, 60);
            std::vector<float> exact, noisy;
            for (int i = 0; i < 224 * 224; ++i) {
                exact.insert(exact.end(), {float(p.r), float(p.g), float(p.b)});
                // Red moves away from its nearer end of the range, so the later steps of 20 are
                // not cut off by the clamp. A red of 200 becomes 150 or 190 on alternating pixels,
                // mean 170.
                const int shift = p.r > 128 ? -30 : 30;
                // Dividing the noise by 4 leaves at most 15 either way on green, and blue stays
                // exact, so red carries nearly all of the offset.
                noisy.insert(noisy.end(),
                             {float(std::clamp(p.r + shift + (i % 2 ? 20 : -20), 0, 255)),
                              float(std::clamp(p.g + noise(rng) / 4, 0, 255)), float(p.b)});
            }
            const auto scores = run(*interpreter, exact, 0);
            ASSERT_EQ(scores.size(), m.prototypes.size());
            EXPECT_EQ(argmax(scores), int(k)) << m.asset << " prototype " << k;
            EXPECT_EQ(argmax(run(*interpreter, noisy, 0)), int(k)) << m.asset << " noisy " << k;
        }
    }
}

TEST(ModelKit, RefusesToWriteWhatTheRuntimeWouldMisread)
{
    const auto card = ekyc_test::readFile(ekyc_test::modelPath(ekyc_sdk::kCardLivenessAsset));
    // Reads the card model anew each time, so one change never builds on another, and edits the
    // last operator of the first subgraph.
    const auto tamper = [&](auto change) {
        auto model = ekyc_modelkit::readModel(card);
        change(*model.value()->subgraphs[0]->operators.back());
        return ekyc_modelkit::serializeModel(**model);
    };
    const auto wrongOptions =
        tamper([](tflite::OperatorT &op) { op.builtin_options.Set(tflite::AddOptionsT{}); });
    const auto noBeta = tamper([](tflite::OperatorT &op) { op.builtin_options.Reset(); });
    ekyc_test::TempDir dir;
    // These calls return an error when there is one, so has_value() means refused. Both cases
    // share one output path, and neither may leave a file there.
    for (const auto *bytes : {&wrongOptions, &noBeta}) {
        EXPECT_TRUE(ekyc_modelkit::validateModel(*bytes).has_value());
        EXPECT_TRUE(ekyc_modelkit::writeModel(*bytes, dir.path() / "out.tflite").has_value());
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.tflite"));
    }
    // The untouched model passes, which shows that the refusals above come from the edits.
    EXPECT_FALSE(ekyc_modelkit::validateModel(card).has_value());
}
