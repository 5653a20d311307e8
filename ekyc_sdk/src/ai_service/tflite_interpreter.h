#pragma once

#include "ekyc_sdk/src/utils/result.h"

#include <tensorflow/lite/c/c_api.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace ekyc_sdk {

/// Shape, element type and size of one tensor of an interpreter.
struct TensorInfo
{
    std::vector<int> shape;
    TfLiteType type = kTfLiteNoType;
    size_t byteSize = 0;
    std::string name;
};

/// Printed form of an element type ("float32", "uint8", ...).
std::string tensorTypeName(TfLiteType type);

/// RAII wrapper over a TFLite C interpreter. An owning wrapper keeps the model bytes, model and
/// options alive for the interpreter's lifetime; a view (`fromAddress`) borrows an interpreter
/// owned elsewhere. One call at a time; it may be created on one thread and used on another.
class TfliteInterpreter
{
public:
    struct Options
    {
        int threads = 1;
        TfLiteDelegate *delegate = nullptr; // not owned; must outlive the interpreter
    };

    /// Takes the model bytes (checked before the runtime sees them) and keeps them alive.
    static Result<std::unique_ptr<TfliteInterpreter>> fromBuffer(std::vector<uint8_t> bytes,
                                                                 const Options &options);
    static Result<std::unique_ptr<TfliteInterpreter>> fromBuffer(std::vector<uint8_t> bytes)
    {
        return fromBuffer(std::move(bytes), Options{});
    }
    static Result<std::unique_ptr<TfliteInterpreter>> fromFile(const std::filesystem::path &path,
                                                               const Options &options);
    static Result<std::unique_ptr<TfliteInterpreter>> fromFile(const std::filesystem::path &path)
    {
        return fromFile(path, Options{});
    }
    /// A non-owning view of the interpreter at `address` (see `address()`); null for 0.
    static std::unique_ptr<TfliteInterpreter> fromAddress(uint64_t address);

    ~TfliteInterpreter();
    TfliteInterpreter(const TfliteInterpreter &) = delete;
    TfliteInterpreter &operator=(const TfliteInterpreter &) = delete;

    /// The address of the underlying interpreter, for handing it to another thread.
    uint64_t address() const;
    bool isView() const { return !m_owned; }

    int inputCount() const;
    int outputCount() const;
    TensorInfo inputInfo(int index) const;
    TensorInfo outputInfo(int index) const;

    /// Copies raw bytes into an input tensor; the size must match the tensor's.
    Result<bool> copyInput(int index, std::span<const uint8_t> bytes);
    Result<bool> copyInput(int index, std::span<const float> values);
    /// The float32 input tensor's own storage, for writing the input in place; empty when the
    /// tensor is missing or holds another type. Valid until the tensors are reallocated.
    std::span<float> inputFloats(int index);
    Result<bool> invoke();
    /// Copies an output tensor's raw bytes out.
    Result<bool> copyOutput(int index, std::span<uint8_t> bytes) const;
    /// An output as reals: float32 as is, integer types by their integer values.
    Result<std::vector<float>> outputAsFloats(int index) const;

private:
    struct Owned;
    TfliteInterpreter(TfLiteInterpreter *interpreter, std::unique_ptr<Owned> owned);
    const TfLiteTensor *input(int index) const;
    const TfLiteTensor *output(int index) const;

    TfLiteInterpreter *m_interpreter = nullptr;
    std::unique_ptr<Owned> m_owned;
};

} // namespace ekyc_sdk
