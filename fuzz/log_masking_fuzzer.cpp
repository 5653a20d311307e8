// An answer body as the transport logs it. Masking works on the text, so it must take any bytes;
// and wherever the body is JSON, the logged text must be JSON too with every secret and every
// piece of personal data replaced.

#include "ekyc/apis/api_error.h"
#include "ekyc/apis/json_reader.h"
#include "ekyc/apis/log_masking.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using ekyc::Json;

[[noreturn]] void finding(const char *what, const QString &logged)
{
    std::fprintf(stderr, "%s\n  logged: %s\n", what, logged.toUtf8().constData());
    std::abort();
}

void checkMasked(const Json &value, const QString &logged)
{
    if (value.is_object()) {
        for (const QStringView key : ekyc::maskedLogKeys) {
            const auto found = value.find(key.toString().toStdString());
            if (found != value.end() && *found != Json("***"))
                finding("a masked value reached the log", logged);
        }
    }
    if (value.is_structured()) {
        for (const Json &child : value)
            checkMasked(child, logged);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString body =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString logged = ekyc::maskSecrets(body);
    try {
        ekyc::JsonReader::parseObject(body.toUtf8());
    } catch (const ekyc::ApiError &) {
        return 0; // not JSON: masked as far as it goes, nothing more to check
    }
    try {
        checkMasked(ekyc::JsonReader::parseObject(logged.toUtf8()), logged);
    } catch (const ekyc::ApiError &) {
        finding("masking broke a JSON body", logged);
    }
    return 0;
}
