// The host's reply to "set_config": the text of a JSON object. Decoding may refuse it with a
// std::exception, which the module logs; anything else is a finding. Whatever is accepted must
// be fit for the request headers it goes into.

#include "ekyc/apis/header_value.h"
#include "ekyc/helpers/host_config_reply.h"
#include "ekyc/helpers/log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

namespace {

void checkHeader(const std::optional<QString> &value)
{
    if (value && ekyc::hasControlCharacters(*value)) {
        std::fprintf(stderr, "a header value with control characters was accepted\n");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ekyc::setLogSink([](const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QVariant reply =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    ekyc::describeConfigReply(reply);
    try {
        const ekyc::HostConfiguration config = ekyc::decodeConfigReply(reply);
        checkHeader(config.partnerCode);
        checkHeader(config.deviceType);
        checkHeader(config.campaignId);
    } catch (const std::exception &) {
    }
    return 0;
}
