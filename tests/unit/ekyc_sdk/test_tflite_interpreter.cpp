/*
 * Tests the interpreter wrapper at its edges: tensor shapes and types, refused copies, borrowed
 * views, byte outputs, broken models and failed loading. Most tests start from the built card
 * model, whose expected answer is known because a picture filled with a class's prototype colour
 * must score highest for that class. Others build or damage a model in memory through the model
 * kit and pass the serialized bytes to fromBuffer.
 */
#include "ekyc_sdk/src/ai_service/card_liveness.h"
#include "ekyc_sdk/src/ai_service/model_loader.h"
#include "ekyc_sdk/src/ai_service/models/stand_in_prototypes.h"
#include "ekyc_sdk/src/ai_service/tflite_interpreter.h"
#include "tests/unit/ekyc_sdk/support/model_files.h"
#include "tests/unit/ekyc_sdk/support/test_frames.h"
#include "tools/modelkit/src/graph_builder.h"
#include "tools/modelkit/src/model_io.h"

#include <gtest/gtest.h>

#include <cstring>

using ekyc_sdk::TfliteInterpreter;

namespace {

// Returns null after recording the failure, so each test asserts on the pointer before it goes on.
std::unique_ptr<TfliteInterpreter> cardInterpreter()
{
    auto created = TfliteInterpreter::fromBuffer(
        ekyc_test::readFile(ekyc_test::modelPath(ekyc_sdk::kCardLivenessAsset)));
    EXPECT_TRUE(created.ok()) << created.error();
    return created.ok() ? std::move(created).value() : nullptr;
}

// Gives 224 * 224 * 3 = 150528 interleaved floats, the exact element count of the card model's
// input.
std::vector<float> solidInput(float r, float g, float b)
{
    std::vector<float> input;
    for (int i = 0; i < 224 * 224; ++i)
        input.insert(input.end(), {r, g, b});
    return input;
}

// An input whose mean colour is the card prototype of class `index`.
std::vector<float> prototypeInput(size_t index)
{
    const auto p = ekyc_sdk::stand_in::kCardPrototypes[index];
    return solidInput(p.r, p.g, p.b);
}

// The card model with one operator's options replaced or removed.
std::vector<uint8_t> tamperedCardModel(void (*tamper)(tflite::ModelT &))
{
    auto model = ekyc_modelkit::readModel(
        ekyc_test::readFile(ekyc_test::modelPath(ekyc_sdk::kCardLivenessAsset)));
    // The change may reach any part of the model; the cases below also alter an operator code
    // index, a tensor index and a constant's data. It is a plain function pointer, so only lambdas
    // without captures fit.
    tamper(**model);
    return ekyc_modelkit::serializeModel(**model);
}

} // namespace

TEST(TfliteInterpreter, ShapesTypesCopyAndInvoke)
{
    auto interpreter = cardInterpreter();
    ASSERT_TRUE(interpreter);
    EXPECT_FALSE(interpreter->isView());
    const auto in = interpreter->inputInfo(0);
    EXPECT_EQ(in.shape, (std::vector<int>{1, 224, 224, 3}));
    EXPECT_EQ(in.type, kTfLiteFloat32);
    // 150528 floats of 4 bytes each, or 602112 bytes.
    EXPECT_EQ(in.byteSize, 224u * 224 * 3 * 4);
    EXPECT_EQ(interpreter->outputInfo(0).shape, (std::vector<int>{1, 26}));
    EXPECT_TRUE(interpreter->outputInfo(3).shape.empty());

    EXPECT_FALSE(interpreter->copyInput(0, std::vector<float>(10)).ok())
        << "wrong size must be refused";
    // The size is right here, so only the input index can be the reason for the refusal.
    EXPECT_FALSE(interpreter->copyInput(1, solidInput(0, 0, 0)).ok());
    // The refused copies above must not have harmed the interpreter, which is now used for a
    // normal run.
    ASSERT_TRUE(interpreter->copyInput(0, prototypeInput(25)).ok());
    ASSERT_TRUE(interpreter->invoke().ok());
    const auto scores = interpreter->outputAsFloats(0);
    ASSERT_TRUE(scores.ok());
    ASSERT_EQ(scores->size(), 26u);
    EXPECT_GT((*scores)[25], 0.99f);
    // 26 floats take 104 bytes, and the raw copy must match the float reading bit for bit.
    std::vector<uint8_t> raw(26 * 4);
    ASSERT_TRUE(interpreter->copyOutput(0, raw).ok());
    EXPECT_EQ(std::memcmp(raw.data(), scores->data(), raw.size()), 0);
}

TEST(TfliteInterpreter, ViewByAddressBorrowsWithoutOwning)
{
    auto owner = cardInterpreter();
    ASSERT_TRUE(owner);
    EXPECT_EQ(TfliteInterpreter::fromAddress(0), nullptr);
    {
        // The inner scope destroys the view while its owner is still alive. A view holds only a
        // borrowed address, so the owner has to outlive it.
        auto view = TfliteInterpreter::fromAddress(owner->address());
        ASSERT_TRUE(view);
        EXPECT_TRUE(view->isView());
        EXPECT_EQ(view->address(), owner->address());
        ASSERT_TRUE(view->copyInput(0, prototypeInput(1)).ok());
        ASSERT_TRUE(view->invoke().ok());
        EXPECT_GT(view->outputAsFloats(0)->at(1), 0.99f);
    }
    // The view is gone; the interpreter it borrowed still works.
    ASSERT_TRUE(owner->copyInput(0, prototypeInput(0)).ok());
    ASSERT_TRUE(owner->invoke().ok());
    EXPECT_GT(owner->outputAsFloats(0)->at(0), 0.99f);
}

TEST(TfliteInterpreter, UnsignedByteOutputsReadAsTheirIntegerValues)
{
    tflite::ModelT model;
    // The TFLite runtime accepts schema version 3 only.
    model.version = 3;
    ekyc_modelkit::GraphBuilder g(model);
    const int in = g.addTensor("in", {1, 4}, tflite::TensorType::UINT8);
    const int out = g.addTensor("out", {4}, tflite::TensorType::UINT8);
    // A reshape passes the bytes through without arithmetic, so the expected output is simply the
    // input.
    auto &reshape = g.addOperator(tflite::BuiltinOperator::RESHAPE, {in}, {out});
    tflite::ReshapeOptionsT options;
    options.new_shape = {4};
    reshape.builtin_options.Set(std::move(options));
    g.graph().inputs = {in};
    g.graph().outputs = {out};

    auto interpreter = TfliteInterpreter::fromBuffer(ekyc_modelkit::serializeModel(model));
    ASSERT_TRUE(interpreter.ok()) << interpreter.error();
    EXPECT_EQ((*interpreter)->outputInfo(0).type, kTfLiteUInt8);
    // 200 and 255 lie above the signed byte range; read as signed they would come out as -56 and
    // -1.
    const std::vector<uint8_t> bytes{0, 7, 200, 255};
    ASSERT_TRUE((*interpreter)->copyInput(0, bytes).ok());
    ASSERT_TRUE((*interpreter)->invoke().ok());
    EXPECT_EQ(*(*interpreter)->outputAsFloats(0), (std::vector<float>{0, 7, 200, 255}));
    // One float is 4 bytes, exactly the size of this tensor, so the size check alone would let it
    // through and the type has to be compared.
    EXPECT_FALSE((*interpreter)->copyInput(0, std::vector<float>(1)).ok())
        << "float into a byte tensor";
}

TEST(TfliteInterpreter, BrokenModelsAreRefusedBeforeTheRuntimeSeesThem)
{
    const auto good = ekyc_test::readFile(ekyc_test::modelPath(ekyc_sdk::kFaceDetectorAsset));
    struct Case
    {
        const char *what;
        std::vector<uint8_t> bytes;
    };
    // The cases go from bytes that are no model at all to files that parse but contradict
    // themselves, such as an operator code index of 99 or an input tensor number of 1000.
    const std::vector<Case> cases{
        {"empty", {}},
        {"text", {'n', 'o', 't', ' ', 'a', ' ', 'm', 'o', 'd', 'e', 'l', '!'}},
        {"truncated", {good.begin(), good.begin() + static_cast<long>(good.size() / 2)}},
        {"wrong options table", tamperedCardModel([](tflite::ModelT &m) {
             m.subgraphs[0]->operators.back()->builtin_options.Set(tflite::Conv2DOptionsT{});
         })},
        {"missing operator code", tamperedCardModel([](tflite::ModelT &m) {
             m.subgraphs[0]->operators[0]->opcode_index = 99;
         })},
        {"missing tensor", tamperedCardModel([](tflite::ModelT &m) {
             m.subgraphs[0]->operators[1]->inputs[0] = 1000;
         })},
        {"constant of the wrong size", tamperedCardModel([](tflite::ModelT &m) {
             m.buffers[m.subgraphs[0]->tensors[3]->buffer]->data.resize(8);
         })},
    };
    for (const Case &c : cases) {
        const auto created = TfliteInterpreter::fromBuffer(c.bytes);
        EXPECT_FALSE(created.ok()) << c.what;
        EXPECT_FALSE(created.error().empty()) << c.what;
    }
}

TEST(TfliteInterpreter, LoadFailureIsLoggedAndLeavesNoInterpreter)
{
    ekyc_test::LogCapture log;
    // The constructor does not throw for a missing file; it logs the failure and leaves the object
    // unloaded.
    ekyc_sdk::CardLiveness classifier(std::filesystem::path("/nonexistent/card.tflite"));
    EXPECT_FALSE(classifier.isLoaded());
    // Counted before predict is called, because that call logs a message of its own.
    ASSERT_EQ(log.lines().size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(log.lines()[0].rfind("Error while creating interpreter: ", 0), 0u) << log.lines()[0];
    EXPECT_FALSE(classifier.predict(ekyc_test::solidImage(4, 4, 1, 2, 3)).has_value());
    EXPECT_TRUE(log.contains("Interpreter not initialized"));
}
