#pragma once

// One backend answer, as the transport hands its body bytes to an API object, read into a
// response model. Reading may refuse the answer (ApiError); anything else escaping, a crash, or
// an accepted answer that does not survive its own writing and reading again is a finding.

#include "ekyc/apis/api_error.h"
#include "ekyc/apis/json_reader.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace ekyc::fuzz {

[[noreturn]] inline void finding(const char *what, const std::string &first,
                                 const std::string &second)
{
    std::fprintf(stderr, "%s\n  first:  %s\n  second: %s\n", what, first.c_str(), second.c_str());
    std::abort();
}

template <typename Model> void readAnswer(const uint8_t *data, size_t size)
{
    const QByteArray body =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    Json written;
    try {
        written = Model::fromJson(JsonReader::parseObject(body)).toJson();
    } catch (const ApiError &) {
        return;
    }
    // What a model writes (for the log, for the host) must read back as the same model.
    const std::string text = written.dump();
    Json again;
    try {
        again = Model::fromJson(JsonReader::parseObject(QByteArray::fromStdString(text))).toJson();
    } catch (const ApiError &error) {
        finding("a written model does not read back", text, error.what());
    }
    if (again != written)
        finding("a written model reads back changed", text, again.dump());
    if constexpr (requires(const Model &model) { model.toJsonString(); }) {
        // The host decodes the result text; it must be JSON whatever the answer held.
        const QString result = Model::fromJson(written).toJsonString();
        try {
            JsonReader::parseObject(result.toUtf8());
        } catch (const ApiError &error) {
            finding("the result text for the host is not a JSON object", result.toStdString(),
                    error.what());
        }
    }
}

} // namespace ekyc::fuzz

/// Defines the fuzzer entry point for one response model.
#define EKYC_ANSWER_FUZZER(Model)                                                                  \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)                        \
    {                                                                                              \
        ekyc::fuzz::readAnswer<Model>(data, size);                                                 \
        return 0;                                                                                  \
    }
