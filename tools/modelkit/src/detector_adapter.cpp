/*
 * Rewrites a detector graph in place so that it takes a 256x256 picture while its original layers
 * still see 128x128. The shape and type checks all run before the first edit, so a rejected model
 * is left unchanged. New tensors and operators are then added through GraphBuilder, and the
 * graph's inputs and outputs are pointed at them last.
 */
#include "tools/modelkit/src/detector_adapter.h"

#include "tools/modelkit/src/graph_builder.h"

namespace ekyc_modelkit {

using tflite::BuiltinOperator;
using tflite::TensorType;

ekyc_sdk::Result<bool> adaptDetectorTo256(tflite::ModelT &model)
{
    using R = ekyc_sdk::Result<bool>;
    if (model.subgraphs.size() != 1)
        return R::failure("expected a detector with one subgraph");
    tflite::SubGraphT &graph = *model.subgraphs.front();
    if (graph.inputs.size() != 1 || graph.outputs.size() != 2)
        return R::failure("expected a detector with 1 input and 2 outputs");
    const int oldInput = graph.inputs[0];
    const auto &inTensor = *graph.tensors.at(oldInput);
    if (inTensor.shape != std::vector<int32_t>{1, 128, 128, 3} ||
        inTensor.type != TensorType::FLOAT32)
        return R::failure("expected a detector input of float32 [1,128,128,3]");
    const int boxes = graph.outputs[0];
    const auto &boxTensor = *graph.tensors.at(boxes);
    if (boxTensor.shape != std::vector<int32_t>{1, 896, 16} ||
        boxTensor.type != TensorType::FLOAT32)
        return R::failure("expected detector output 0 to be float32 [1,896,16]");

    GraphBuilder g(model);
    const int input256 = g.addTensor("input_256", {1, 256, 256, 3}, TensorType::FLOAT32);
    // Position 0 matters: operators run in list order, so the pool must fill the old input tensor
    // before the original layers read it. With VALID padding each side becomes (256 - 2) / 2 + 1 =
    // 128.
    auto &pool = g.addOperator(BuiltinOperator::AVERAGE_POOL_2D, {input256}, {oldInput}, 0);
    tflite::Pool2DOptionsT poolOptions;
    poolOptions.padding = tflite::Padding::VALID;
    poolOptions.stride_w = poolOptions.stride_h = 2;
    poolOptions.filter_width = poolOptions.filter_height = 2;
    pool.builtin_options.Set(std::move(poolOptions));

    // A one-element tensor broadcasts over all box values, so an offset of 40 becomes 80.
    const int two = g.addConstant<float>("box_scale", {1}, {2.0f}, TensorType::FLOAT32);
    const int boxes256 = g.addTensor("regressors_256", {1, 896, 16}, TensorType::FLOAT32);
    auto &mul = g.addOperator(BuiltinOperator::MUL, {boxes, two}, {boxes256});
    mul.builtin_options.Set(tflite::MulOptionsT{});

    // The old input and box tensors stay in the graph as intermediates. Output 1 keeps its tensor,
    // and the output order is unchanged.
    graph.inputs = {input256};
    graph.outputs[0] = boxes256;
    return true;
}

} // namespace ekyc_modelkit
