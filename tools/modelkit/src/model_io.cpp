/*
 * Moves models between .tflite bytes and the editable object form, and holds the gates that bytes
 * pass on the way in and out. Reading checks the raw bytes before unpacking them; writing
 * validates them before touching the disk. The runtime check is separate, so callers of writeModel
 * run it themselves. In the functions that return an optional string, an empty result means
 * success and a string carries the problem.
 */
#include "tools/modelkit/src/model_io.h"

#include "ekyc_sdk/src/ai_service/models/model_contracts.h"
#include "ekyc_sdk/src/ai_service/tflite_interpreter.h"
#include "ekyc_sdk/src/ai_service/tflite_model_check.h"

#include <fstream>
#include <system_error>

namespace ekyc_modelkit {

Result<std::shared_ptr<tflite::ModelT>> readModel(std::span<const uint8_t> bytes)
{
    // This has to come first: GetModel only reinterprets the pointer, and UnPack follows the
    // offsets it finds there.
    if (auto problem = ekyc_sdk::checkTfliteModel(bytes))
        return Result<std::shared_ptr<tflite::ModelT>>::failure(*problem);
    // UnPack allocates a separate object tree that the shared_ptr now owns, so the result may
    // outlive the bytes.
    return std::shared_ptr<tflite::ModelT>(tflite::GetModel(bytes.data())->UnPack());
}

Result<std::shared_ptr<tflite::ModelT>> readModel(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Result<std::shared_ptr<tflite::ModelT>>::failure("cannot open " + file.string());
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // The vector converts to a span, which selects the overload above rather than calling this one
    // again.
    auto model = readModel(bytes);
    if (!model)
        return Result<std::shared_ptr<tflite::ModelT>>::failure(file.string() + ": " +
                                                                model.error());
    return model;
}

std::vector<uint8_t> serializeModel(const tflite::ModelT &model)
{
    flatbuffers::FlatBufferBuilder builder(64 * 1024);
    builder.Finish(tflite::Model::Pack(builder, &model), tflite::ModelIdentifier());
    // The bytes are copied out because the builder frees its buffer on return.
    return {builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize()};
}

std::optional<std::string> validateModel(std::span<const uint8_t> bytes)
{
    if (auto problem = ekyc_sdk::checkTfliteModel(bytes))
        return problem;
    const tflite::Model *model = tflite::GetModel(bytes.data());
    for (const tflite::SubGraph *graph : *model->subgraphs()) {
        if (!graph->operators())
            continue;
        for (const tflite::Operator *op : *graph->operators()) {
            const auto code = model->operator_codes()->Get(op->opcode_index())->builtin_code();
            if (code == tflite::BuiltinOperator::SOFTMAX) {
                const auto *options = op->builtin_options_as_SoftmaxOptions();
                // Writing the test as a negated comparison rejects NaN along with zero and
                // negative values. Beta multiplies the logits, so with beta 0 and three classes
                // each score would be 1/3 whatever the input.
                if (!options || !(options->beta() > 0.0f))
                    return std::string("SOFTMAX without a positive beta");
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> checkWithRuntime(std::span<const uint8_t> bytes,
                                            const std::string &asset)
{
    auto interpreter =
        ekyc_sdk::TfliteInterpreter::fromBuffer(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    if (!interpreter)
        return "the runtime refused the model: " + interpreter.error();
    // A name without a contract skips this block, but the model must still load and run.
    if (const ekyc_sdk::ModelContract *contract = ekyc_sdk::findModelContract(asset)) {
        const auto problems = contract->check(**interpreter);
        if (!problems.empty())
            return asset + ": " + problems.front();
    }
    const ekyc_sdk::TensorInfo input = (*interpreter)->inputInfo(0);
    // The buffer takes its size from the model's own first input, so no shape is assumed. The
    // output values are not examined; passing means that the inference completed.
    const std::vector<uint8_t> zeros(input.byteSize, 0);
    if (auto copied = (*interpreter)->copyInput(0, zeros); !copied)
        return copied.error();
    if (auto ran = (*interpreter)->invoke(); !ran)
        return ran.error();
    return std::nullopt;
}

std::optional<std::string> writeModel(std::span<const uint8_t> bytes,
                                      const std::filesystem::path &file)
{
    if (auto problem = validateModel(bytes))
        return "refusing to write " + file.string() + ": " + *problem;
    std::error_code ec;
    // The error code is not tested here because a bare file name has an empty parent and needs no
    // directory. If a needed directory is absent, the stream below fails to open and that is
    // reported.
    std::filesystem::create_directories(file.parent_path(), ec);
    // Staying in the target's directory keeps the rename within one directory, so the target is
    // not opened for writing while the data is incomplete.
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out)
            return "cannot write " + temporary.string();
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec)
        return "cannot move " + temporary.string() + " into place: " + ec.message();
    return std::nullopt;
}

} // namespace ekyc_modelkit
