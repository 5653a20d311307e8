#pragma once

#include "ekyc_sdk/schema/tflite_model_generated.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ekyc_modelkit {

/// Small helpers for adding tensors, constants and operators to a model in object form.
class GraphBuilder
{
public:
    explicit GraphBuilder(tflite::ModelT &model);

    /// A tensor with its own (empty unless `data` is given) buffer; returns its index.
    int addTensor(const std::string &name, std::vector<int32_t> shape, tflite::TensorType type,
                  std::vector<uint8_t> data = {});
    template <typename T>
    int addConstant(const std::string &name, std::vector<int32_t> shape,
                    const std::vector<T> &values, tflite::TensorType type)
    {
        std::vector<uint8_t> bytes(values.size() * sizeof(T));
        std::memcpy(bytes.data(), values.data(), bytes.size());
        return addTensor(name, std::move(shape), type, std::move(bytes));
    }
    /// Index of the operator code, added on first use.
    uint32_t opcode(tflite::BuiltinOperator op, int version = 1);
    /// An operator appended at the end of the subgraph (or at `position`).
    tflite::OperatorT &addOperator(tflite::BuiltinOperator op, std::vector<int32_t> inputs,
                                   std::vector<int32_t> outputs, int position = -1);

    tflite::SubGraphT &graph() { return *m_model.subgraphs.front(); }

private:
    tflite::ModelT &m_model;
};

} // namespace ekyc_modelkit
