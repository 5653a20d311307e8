/*
 * Walks a flatbuffer-encoded TFLite model and returns a message for the first inconsistency it
 * meets, or nothing when the walk completes. The whole-file tests come first (length, identifier,
 * verifier, version), because the later steps follow offsets that the verifier must first have
 * shown to lie inside the buffer. Then, for each subgraph, tensors are checked before the graph's
 * input and output lists, and operators last. The counts of buffers, tensors and operator codes
 * serve as bounds for the indexes stored in the file, which the verifier does not compare with
 * them.
 */
#include "ekyc_sdk/src/ai_service/tflite_model_check.h"

#include "ekyc_sdk/schema/tflite_model_generated.h"

#include <flatbuffers/flatbuffers.h>

#include <limits>
#include <map>

namespace ekyc_sdk {

namespace {

using tflite::BuiltinOperator;
using tflite::BuiltinOptions;

// Options table each known operator accepts; the runtime reads them by type, so any other
// table is refused. Operators without an entry are not judged.
const std::map<BuiltinOperator, BuiltinOptions> &expectedOptions()
{
    // An entry of NONE means the operator takes no options, so a RELU that carries a table of some
    // kind is refused.
    static const std::map<BuiltinOperator, BuiltinOptions> table{
        {BuiltinOperator::ADD, BuiltinOptions::AddOptions},
        {BuiltinOperator::AVERAGE_POOL_2D, BuiltinOptions::Pool2DOptions},
        {BuiltinOperator::MAX_POOL_2D, BuiltinOptions::Pool2DOptions},
        {BuiltinOperator::CONCATENATION, BuiltinOptions::ConcatenationOptions},
        {BuiltinOperator::CONV_2D, BuiltinOptions::Conv2DOptions},
        {BuiltinOperator::DEPTHWISE_CONV_2D, BuiltinOptions::DepthwiseConv2DOptions},
        {BuiltinOperator::FULLY_CONNECTED, BuiltinOptions::FullyConnectedOptions},
        {BuiltinOperator::MUL, BuiltinOptions::MulOptions},
        {BuiltinOperator::RESHAPE, BuiltinOptions::ReshapeOptions},
        {BuiltinOperator::SOFTMAX, BuiltinOptions::SoftmaxOptions},
        {BuiltinOperator::PAD, BuiltinOptions::PadOptions},
        {BuiltinOperator::MEAN, BuiltinOptions::ReducerOptions},
        {BuiltinOperator::RELU, BuiltinOptions::NONE},
        {BuiltinOperator::RELU6, BuiltinOptions::NONE},
        {BuiltinOperator::LOGISTIC, BuiltinOptions::NONE},
        {BuiltinOperator::DEQUANTIZE, BuiltinOptions::NONE},
        {BuiltinOperator::PRELU, BuiltinOptions::NONE},
    };
    return table;
}

// Bytes per element, 0 where the size is not fixed (strings) or the type is unknown.
size_t elementSize(tflite::TensorType type)
{
    using T = tflite::TensorType;
    // A result of 0 makes the caller skip the data size comparison for the tensor, so a type added
    // here also becomes subject to that comparison.
    switch (type) {
    case T::FLOAT32:
    case T::INT32:
        return 4;
    case T::FLOAT16:
    case T::INT16:
        return 2;
    case T::UINT8:
    case T::INT8:
    case T::BOOL:
        return 1;
    case T::INT64:
    case T::COMPLEX64:
    case T::FLOAT64:
        return 8;
    default:
        return 0;
    }
}

std::string at(size_t subgraph, const std::string &what, size_t index)
{
    return "subgraph " + std::to_string(subgraph) + " " + what + " " + std::to_string(index);
}

// With a count of 3, indexes 0 to 2 pass and 3 fails; -1, which stands for an omitted optional
// tensor, passes only if optionalAllowed is set. A count of 0 therefore refuses every real index.
bool indexOk(int32_t index, size_t count, bool optionalAllowed)
{
    return (optionalAllowed && index == -1) || (index >= 0 && static_cast<size_t>(index) < count);
}

} // namespace

std::optional<std::string> checkTfliteModel(std::span<const uint8_t> bytes)
{
    // The identifier sits in bytes 4 to 7, after the root offset, so the next test needs at least
    // 8 bytes to read.
    if (bytes.size() < 8)
        return "file too short to be a TFLite model";
    if (!flatbuffers::BufferHasIdentifier(bytes.data(), tflite::ModelIdentifier()))
        return "missing TFLite file identifier \"TFL3\"";
    flatbuffers::Verifier verifier(bytes.data(), bytes.size());
    if (!tflite::VerifyModelBuffer(verifier))
        return "corrupt TFLite model (flatbuffer verification failed)";
    const tflite::Model *model = tflite::GetModel(bytes.data());
    if (model->version() != 3)
        return "unsupported TFLite schema version " + std::to_string(model->version());
    // A vector left out of the file comes back as null. Counting it as 0 makes the index checks
    // below fail before the null pointer would be used.
    const auto *codes = model->operator_codes();
    const size_t codeCount = codes ? codes->size() : 0;
    const size_t bufferCount = model->buffers() ? model->buffers()->size() : 0;
    if (!model->subgraphs() || model->subgraphs()->size() == 0)
        return "model has no subgraph";

    for (size_t s = 0; s < model->subgraphs()->size(); ++s) {
        const tflite::SubGraph *graph = model->subgraphs()->Get(s);
        const size_t tensorCount = graph->tensors() ? graph->tensors()->size() : 0;
        for (size_t t = 0; t < tensorCount; ++t) {
            const tflite::Tensor *tensor = graph->tensors()->Get(t);
            // This must precede the buffer lookup below; it also covers a model without buffers,
            // since no index is below 0.
            if (tensor->buffer() >= bufferCount)
                return at(s, "tensor", t) + " names a missing buffer";
            const auto *data = model->buffers()->Get(tensor->buffer())->data();
            const size_t size = elementSize(tensor->type());
            // The size can be compared only for constant data of fixed element size. Tensors
            // without stored data are filled at run time, and sparse ones may store fewer elements
            // than their shape implies.
            if (!data || data->size() == 0 || size == 0 || tensor->sparsity())
                continue;
            // Starting at 1 makes a tensor without a shape a scalar of one element.
            uint64_t elements = 1;
            const auto *shape = tensor->shape();
            for (size_t d = 0; shape && d < shape->size(); ++d) {
                const int32_t dim = shape->Get(static_cast<flatbuffers::uoffset_t>(d));
                if (dim < 0)
                    return at(s, "tensor", t) + " has a negative dimension";
                elements *= static_cast<uint64_t>(dim);
                // Testing after each factor keeps the 64-bit product from wrapping: at most 2^32 -
                // 1 elements times a dimension below 2^31 still fits. For example, a FLOAT32 shape
                // of 1x224x224x3 gives 150528 elements and needs 602112 bytes.
                if (elements > std::numeric_limits<uint32_t>::max())
                    return at(s, "tensor", t) + " is too large";
            }
            if (elements * size != data->size())
                return at(s, "tensor", t) + " has " + std::to_string(data->size()) +
                       " bytes of data, its shape needs " + std::to_string(elements * size);
        }
        for (const auto *list : {graph->inputs(), graph->outputs()}) {
            if (!list)
                continue;
            // Graph inputs and outputs must name real tensors, so the -1 that operators may use is
            // refused here.
            for (const int32_t index : *list)
                if (!indexOk(index, tensorCount, false))
                    return "subgraph " + std::to_string(s) + " input/output names a missing tensor";
        }
        const size_t opCount = graph->operators() ? graph->operators()->size() : 0;
        for (size_t o = 0; o < opCount; ++o) {
            const tflite::Operator *op = graph->operators()->Get(o);
            // Guards the lookup in codes further down, including the case where codes is null and
            // codeCount is 0.
            if (op->opcode_index() >= codeCount)
                return at(s, "operator", o) + " names a missing operator code";
            for (const auto *list : {op->inputs(), op->outputs(), op->intermediates()}) {
                if (!list)
                    continue;
                for (const int32_t index : *list)
                    if (!indexOk(index, tensorCount, true))
                        return at(s, "operator", o) + " names a missing tensor";
            }
            const BuiltinOperator code = codes->Get(op->opcode_index())->builtin_code();
            const auto expected = expectedOptions().find(code);
            // An operator that carries no options table is accepted here even if the map names one
            // for it; just a table of the wrong type is an error.
            if (expected == expectedOptions().end() ||
                op->builtin_options_type() == BuiltinOptions::NONE)
                continue;
            if (op->builtin_options_type() != expected->second)
                return at(s, "operator", o) + " (" + tflite::EnumNameBuiltinOperator(code) +
                       ") carries the wrong options table (type " +
                       std::to_string(static_cast<int>(op->builtin_options_type())) + ")";
        }
    }
    return std::nullopt;
}

} // namespace ekyc_sdk
