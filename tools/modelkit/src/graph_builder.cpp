/*
 * Edits a TFLite model held as objects, working on its first subgraph. The constructor makes sure
 * that subgraph and a first buffer exist, which the other methods rely on. Tensors and operators
 * refer to each other by index, so tensors are added first and their returned indices passed on to
 * the operators.
 */
#include "tools/modelkit/src/graph_builder.h"

namespace ekyc_modelkit {

// Only a reference is kept, so the model must outlive the builder.
GraphBuilder::GraphBuilder(tflite::ModelT &model)
    : m_model(model)
{
    if (m_model.subgraphs.empty())
        m_model.subgraphs.push_back(std::make_unique<tflite::SubGraphT>());
    // Buffer 0 stays the empty sentinel the format reserves.
    if (m_model.buffers.empty())
        m_model.buffers.push_back(std::make_unique<tflite::BufferT>());
}

int GraphBuilder::addTensor(const std::string &name, std::vector<int32_t> shape,
                            tflite::TensorType type, std::vector<uint8_t> data)
{
    auto buffer = std::make_unique<tflite::BufferT>();
    buffer->data = std::move(data);
    m_model.buffers.push_back(std::move(buffer));
    auto tensor = std::make_unique<tflite::TensorT>();
    tensor->name = name;
    tensor->shape = std::move(shape);
    tensor->type = type;
    // Taken after the push, so it names the buffer just added. In a model that started empty, the
    // first tensor gets index 0 but buffer 1.
    tensor->buffer = static_cast<uint32_t>(m_model.buffers.size() - 1);
    graph().tensors.push_back(std::move(tensor));
    return static_cast<int>(graph().tensors.size() - 1);
}

uint32_t GraphBuilder::opcode(tflite::BuiltinOperator op, int version)
{
    // An existing entry is reused only if the version matches as well, so two versions of one
    // operator get separate entries.
    for (size_t i = 0; i < m_model.operator_codes.size(); ++i) {
        const auto &code = m_model.operator_codes[i];
        if (code->builtin_code == op && code->custom_code.empty() && code->version == version)
            return static_cast<uint32_t>(i);
    }
    auto code = std::make_unique<tflite::OperatorCodeT>();
    code->builtin_code = op;
    code->version = version;
    code->extended_builtin_code = static_cast<int32_t>(op);
    m_model.operator_codes.push_back(std::move(code));
    return static_cast<uint32_t>(m_model.operator_codes.size() - 1);
}

tflite::OperatorT &GraphBuilder::addOperator(tflite::BuiltinOperator op,
                                             std::vector<int32_t> inputs,
                                             std::vector<int32_t> outputs, int position)
{
    auto oper = std::make_unique<tflite::OperatorT>();
    oper->opcode_index = opcode(op);
    oper->inputs = std::move(inputs);
    oper->outputs = std::move(outputs);
    auto &ops = graph().operators;
    // A non-negative position inserts before the operator now there and must not exceed the
    // operator count.
    const auto at = position < 0 ? ops.end() : ops.begin() + position;
    // The reference is to the heap object, not the vector slot, so it stays valid when later
    // operators are added and the vector grows.
    return **ops.insert(at, std::move(oper));
}

} // namespace ekyc_modelkit
