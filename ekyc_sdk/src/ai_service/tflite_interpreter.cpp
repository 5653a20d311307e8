/*
 * Wraps the TensorFlow Lite C API: a model is checked, loaded, given its tensors, then fed, run
 * and read back through one object. An interpreter made from a buffer or file owns the runtime
 * objects and the model bytes; one made from an address is a view that frees nothing. The call
 * order is to fill the inputs, invoke, then read the outputs, as outputs hold results only after a
 * run. Failures come back as Result texts, with the runtime's own reports added when the
 * interpreter is owned.
 */
#include "ekyc_sdk/src/ai_service/tflite_interpreter.h"

#include "ekyc_sdk/src/ai_service/tflite_model_check.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace ekyc_sdk {

namespace {

// Collects the runtime's error reports so they can be told to the caller instead of stderr.
struct ErrorCollector
{
    std::string text;
    static void report(void *userData, const char *format, va_list args)
    {
        // A longer report is cut to 511 characters, since vsnprintf keeps room for the terminator.
        char line[512];
        std::vsnprintf(line, sizeof line, format, args);
        auto *self = static_cast<ErrorCollector *>(userData);
        if (!self->text.empty())
            self->text += "; ";
        self->text += line;
    }
    std::string take(const std::string &fallback)
    {
        // Reports follow the fallback, as in "inference failed: a; b". Clearing them keeps the
        // next failure from repeating them.
        std::string out = text.empty() ? fallback : fallback + ": " + text;
        text.clear();
        return out;
    }
};

struct ModelDeleter
{
    void operator()(TfLiteModel *m) const { TfLiteModelDelete(m); }
};
struct OptionsDeleter
{
    void operator()(TfLiteInterpreterOptions *o) const { TfLiteInterpreterOptionsDelete(o); }
};

TensorInfo describe(const TfLiteTensor *tensor)
{
    TensorInfo info;
    // An index out of range arrives here as null and leaves the info at its defaults.
    if (!tensor)
        return info;
    info.type = TfLiteTensorType(tensor);
    for (int d = 0; d < TfLiteTensorNumDims(tensor); ++d)
        info.shape.push_back(TfLiteTensorDim(tensor, d));
    info.byteSize = TfLiteTensorByteSize(tensor);
    const char *name = TfLiteTensorName(tensor);
    // A std::string must not be built from a null pointer.
    info.name = name ? name : "";
    return info;
}

} // namespace

std::string tensorTypeName(TfLiteType type)
{
    switch (type) {
    case kTfLiteFloat32:
        return "float32";
    case kTfLiteInt32:
        return "int32";
    case kTfLiteUInt8:
        return "uint8";
    case kTfLiteInt64:
        return "int64";
    case kTfLiteString:
        return "string";
    case kTfLiteBool:
        return "bool";
    case kTfLiteInt16:
        return "int16";
    case kTfLiteComplex64:
        return "complex64";
    case kTfLiteInt8:
        return "int8";
    case kTfLiteFloat16:
        return "float16";
    default:
        return "notype";
    }
}

// Destruction order matters: the interpreter goes first (in the destructor), then options and
// model, and the bytes the model points into last.
struct TfliteInterpreter::Owned
{
    // The runtime reads the model in place and does not copy it, so these bytes must neither move
    // nor change while the model lives.
    std::vector<uint8_t> bytes;
    // Held on the heap because the runtime keeps the raw address as the reporter's user data.
    std::unique_ptr<ErrorCollector> errors = std::make_unique<ErrorCollector>();
    std::unique_ptr<TfLiteModel, ModelDeleter> model;
    std::unique_ptr<TfLiteInterpreterOptions, OptionsDeleter> options;
};

TfliteInterpreter::TfliteInterpreter(TfLiteInterpreter *interpreter, std::unique_ptr<Owned> owned)
    : m_interpreter(interpreter)
    , m_owned(std::move(owned))
{}

TfliteInterpreter::~TfliteInterpreter()
{
    // Without Owned this is a view, and the interpreter belongs to whoever created it. The delete
    // runs before m_owned is destroyed, while the model, options and error collector still exist.
    if (m_owned && m_interpreter)
        TfLiteInterpreterDelete(m_interpreter);
}

Result<std::unique_ptr<TfliteInterpreter>> TfliteInterpreter::fromBuffer(std::vector<uint8_t> bytes,
                                                                         const Options &options)
{
    using R = Result<std::unique_ptr<TfliteInterpreter>>;
    // The bytes are checked before the runtime parses them, and a problem ends the load before
    // anything is allocated.
    if (auto problem = checkTfliteModel(bytes))
        return R::failure("invalid model: " + *problem);
    auto owned = std::make_unique<Owned>();
    // Moved to their final place first, because the model created next points into this vector.
    owned->bytes = std::move(bytes);
    owned->model.reset(TfLiteModelCreate(owned->bytes.data(), owned->bytes.size()));
    if (!owned->model)
        return R::failure("the runtime could not read the model");
    owned->options.reset(TfLiteInterpreterOptionsCreate());
    TfLiteInterpreterOptionsSetNumThreads(owned->options.get(), options.threads);
    // Set before the interpreter is created, so that reports made during creation are collected
    // too.
    TfLiteInterpreterOptionsSetErrorReporter(owned->options.get(), &ErrorCollector::report,
                                             owned->errors.get());
    // The delegate is not stored in Owned and is not freed here, so the caller must keep it alive
    // as long as the interpreter.
    if (options.delegate)
        TfLiteInterpreterOptionsAddDelegate(owned->options.get(), options.delegate);
    TfLiteInterpreter *interpreter =
        TfLiteInterpreterCreate(owned->model.get(), owned->options.get());
    if (!interpreter)
        return R::failure(owned->errors->take("interpreter creation failed"));
    // From here on the wrapper owns the interpreter, so the early returns below release it and
    // everything it depends on in the right order.
    std::unique_ptr<TfliteInterpreter> wrapper(
        new TfliteInterpreter(interpreter, std::move(owned)));
    // Tensors have no storage until this succeeds, so it must come before any copy, run or read.
    if (TfLiteInterpreterAllocateTensors(interpreter) != kTfLiteOk)
        return R::failure(wrapper->m_owned->errors->take("tensor allocation failed"));
    // Callers use input 0 and output 0, so a model lacking either is refused at load time.
    if (wrapper->inputCount() < 1 || wrapper->outputCount() < 1)
        return R::failure("model has no input or no output tensor");
    return R(std::move(wrapper));
}

Result<std::unique_ptr<TfliteInterpreter>>
TfliteInterpreter::fromFile(const std::filesystem::path &path, const Options &options)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Result<std::unique_ptr<TfliteInterpreter>>::failure("cannot open model file " +
                                                                   path.string());
    // The whole file is read into memory; the stream can close afterwards because the model works
    // from this buffer.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return fromBuffer(std::move(bytes), options);
}

std::unique_ptr<TfliteInterpreter> TfliteInterpreter::fromAddress(uint64_t address)
{
    if (address == 0)
        return nullptr;
    // A null Owned marks the view. The address must be that of a live interpreter, as address()
    // gives it, and that interpreter must outlive the view.
    return std::unique_ptr<TfliteInterpreter>(
        new TfliteInterpreter(reinterpret_cast<TfLiteInterpreter *>(address), nullptr));
}

uint64_t TfliteInterpreter::address() const
{
    return reinterpret_cast<uint64_t>(m_interpreter);
}

int TfliteInterpreter::inputCount() const
{
    return TfLiteInterpreterGetInputTensorCount(m_interpreter);
}

int TfliteInterpreter::outputCount() const
{
    return TfLiteInterpreterGetOutputTensorCount(m_interpreter);
}

const TfLiteTensor *TfliteInterpreter::input(int index) const
{
    // The index is tested here, so callers get null for a bad one and the runtime is never asked
    // for it.
    if (index < 0 || index >= inputCount())
        return nullptr;
    return TfLiteInterpreterGetInputTensor(m_interpreter, index);
}

const TfLiteTensor *TfliteInterpreter::output(int index) const
{
    if (index < 0 || index >= outputCount())
        return nullptr;
    return TfLiteInterpreterGetOutputTensor(m_interpreter, index);
}

TensorInfo TfliteInterpreter::inputInfo(int index) const
{
    return describe(input(index));
}

TensorInfo TfliteInterpreter::outputInfo(int index) const
{
    return describe(output(index));
}

Result<bool> TfliteInterpreter::copyInput(int index, std::span<const uint8_t> bytes)
{
    // The C API hands out inputs as mutable; outputs only as const.
    TfLiteTensor *tensor = index >= 0 && index < inputCount()
                               ? TfLiteInterpreterGetInputTensor(m_interpreter, index)
                               : nullptr;
    if (!tensor)
        return Result<bool>::failure("no input tensor " + std::to_string(index));
    // The size must match exactly; a shorter buffer is not padded. A float32 input of
    // [1,256,256,3] needs 786432 bytes.
    if (TfLiteTensorByteSize(tensor) != bytes.size())
        return Result<bool>::failure("input " + std::to_string(index) + " needs " +
                                     std::to_string(TfLiteTensorByteSize(tensor)) + " bytes, got " +
                                     std::to_string(bytes.size()));
    if (TfLiteTensorCopyFromBuffer(tensor, bytes.data(), bytes.size()) != kTfLiteOk)
        return Result<bool>::failure("copy into input " + std::to_string(index) + " failed");
    return true;
}

Result<bool> TfliteInterpreter::copyInput(int index, std::span<const float> values)
{
    // Floats copied as raw bytes would be misread by an int32 input of the same byte size, so the
    // type is tested first. A missing tensor passes through and is reported by the byte overload.
    if (const TfLiteTensor *tensor = input(index);
        tensor && TfLiteTensorType(tensor) != kTfLiteFloat32)
        return Result<bool>::failure("input " + std::to_string(index) + " is " +
                                     tensorTypeName(TfLiteTensorType(tensor)) + ", not float32");
    return copyInput(index,
                     std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(values.data()),
                                              values.size_bytes()));
}

std::span<float> TfliteInterpreter::inputFloats(int index)
{
    TfLiteTensor *tensor = index >= 0 && index < inputCount()
                               ? TfLiteInterpreterGetInputTensor(m_interpreter, index)
                               : nullptr;
    if (!tensor || TfLiteTensorType(tensor) != kTfLiteFloat32)
        return {};
    // The runtime allocates tensor storage with at least the alignment of its element type.
    auto *data = static_cast<float *>(TfLiteTensorData(tensor));
    if (!data)
        return {};
    // A view of the tensor's own memory, not a copy: writing to it fills the input without
    // copyInput. The length is in floats, so 786432 bytes give 196608.
    return {data, TfLiteTensorByteSize(tensor) / sizeof(float)};
}

Result<bool> TfliteInterpreter::invoke()
{
    if (TfLiteInterpreterInvoke(m_interpreter) != kTfLiteOk) {
        std::string message = "inference failed";
        // A view has no collector, so its failure carries only the plain message.
        if (m_owned)
            message = m_owned->errors->take(message);
        return Result<bool>::failure(message);
    }
    return true;
}

Result<bool> TfliteInterpreter::copyOutput(int index, std::span<uint8_t> bytes) const
{
    const TfLiteTensor *tensor = output(index);
    if (!tensor)
        return Result<bool>::failure("no output tensor " + std::to_string(index));
    // As with the inputs, the caller's buffer must have exactly the tensor's size.
    if (TfLiteTensorByteSize(tensor) != bytes.size())
        return Result<bool>::failure("output " + std::to_string(index) + " has " +
                                     std::to_string(TfLiteTensorByteSize(tensor)) +
                                     " bytes, asked " + std::to_string(bytes.size()));
    if (TfLiteTensorCopyToBuffer(tensor, bytes.data(), bytes.size()) != kTfLiteOk)
        return Result<bool>::failure("copy from output " + std::to_string(index) + " failed");
    return true;
}

Result<std::vector<float>> TfliteInterpreter::outputAsFloats(int index) const
{
    using R = Result<std::vector<float>>;
    const TfLiteTensor *tensor = output(index);
    if (!tensor)
        return R::failure("no output tensor " + std::to_string(index));
    const size_t bytes = TfLiteTensorByteSize(tensor);
    const auto *data = static_cast<const uint8_t *>(TfLiteTensorData(tensor));
    // Null data is accepted for a tensor of zero bytes, which then yields an empty vector.
    if (!data && bytes > 0)
        return R::failure("output " + std::to_string(index) + " has no data");
    // memcpy per element: the tensor's data carries no alignment promise to us.
    const auto convert = [&]<typename T>(T) {
        // The unnamed argument serves only to pick T. For 896 int16 values, 1792 bytes give 896
        // floats.
        std::vector<float> out(bytes / sizeof(T));
        for (size_t i = 0; i < out.size(); ++i) {
            T value;
            std::memcpy(&value, data + i * sizeof(T), sizeof(T));
            out[i] = static_cast<float>(value);
        }
        return out;
    };
    // Integers are cast as they are, with no quantisation scale applied: a uint8 of 200 becomes
    // 200.0. Large int32 and int64 values are rounded to the nearest floats.
    switch (TfLiteTensorType(tensor)) {
    case kTfLiteFloat32:
        return convert(float{});
    case kTfLiteUInt8:
        return convert(uint8_t{});
    case kTfLiteInt8:
        return convert(int8_t{});
    case kTfLiteInt32:
        return convert(int32_t{});
    case kTfLiteInt16:
        return convert(int16_t{});
    case kTfLiteInt64:
        return convert(int64_t{});
    default:
        return R::failure("output " + std::to_string(index) + " has unreadable type " +
                          tensorTypeName(TfLiteTensorType(tensor)));
    }
}

} // namespace ekyc_sdk
