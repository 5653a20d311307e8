#include "tools/modelkit/src/stand_in_classifier.h"

#include "tools/modelkit/src/graph_builder.h"

namespace ekyc_modelkit {

using tflite::BuiltinOperator;
using tflite::TensorType;

std::unique_ptr<tflite::ModelT>
buildStandInClassifier(std::span<const ekyc_sdk::stand_in::Rgb> prototypes, int inputSize,
                       const std::string &description)
{
    auto model = std::make_unique<tflite::ModelT>();
    model->version = 3;
    model->description = description;
    GraphBuilder g(*model);
    g.graph().name = "main";
    const auto classes = static_cast<int32_t>(prototypes.size());

    // |m - p|^2 = |m|^2 - 2 p.m + |p|^2, and |m|^2 is the same for every class, so the nearest
    // prototype has the largest 2 p.m - |p|^2: one linear layer over the mean colour.
    const float scale = ekyc_sdk::stand_in::kLogitScale;
    std::vector<float> weights;
    std::vector<float> bias;
    for (const auto &p : prototypes) {
        const float c[3] = {float(p.r), float(p.g), float(p.b)};
        for (const float v : c)
            weights.push_back(2.0f * v * scale);
        bias.push_back(-(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]) * scale);
    }

    const int input = g.addTensor("input", {1, inputSize, inputSize, 3}, TensorType::FLOAT32);
    const int axes = g.addConstant<int32_t>("mean/axes", {2}, {1, 2}, TensorType::INT32);
    const int mean = g.addTensor("mean", {1, 3}, TensorType::FLOAT32);
    const int w = g.addConstant<float>("dense/weights", {classes, 3}, weights, TensorType::FLOAT32);
    const int b = g.addConstant<float>("dense/bias", {classes}, bias, TensorType::FLOAT32);
    const int logits = g.addTensor("logits", {1, classes}, TensorType::FLOAT32);
    const int scores = g.addTensor("scores", {1, classes}, TensorType::FLOAT32);

    // MEAN rather than AVERAGE_POOL_2D: a fixed pool window would silently misbehave if the
    // input size ever changed.
    auto &reduce = g.addOperator(BuiltinOperator::MEAN, {input, axes}, {mean});
    tflite::ReducerOptionsT reducer;
    reducer.keep_dims = false;
    reduce.builtin_options.Set(std::move(reducer));

    auto &dense = g.addOperator(BuiltinOperator::FULLY_CONNECTED, {mean, w, b}, {logits});
    dense.builtin_options.Set(tflite::FullyConnectedOptionsT{});

    auto &softmax = g.addOperator(BuiltinOperator::SOFTMAX, {logits}, {scores});
    tflite::SoftmaxOptionsT softmaxOptions;
    softmaxOptions.beta = 1.0f; // the default 0 would give uniform scores
    softmax.builtin_options.Set(std::move(softmaxOptions));

    g.graph().inputs = {input};
    g.graph().outputs = {scores};
    return model;
}

} // namespace ekyc_modelkit
