// Bytes from the host on a channel: a reply envelope, a method call or a bare value, chosen by
// the first byte. Decoding may refuse them; whatever it accepts must encode again, and encoding
// the decoded form of that must give the same bytes (the decoded form is the codec's fixpoint).

#include "ekyc/helpers/host_config_reply.h"
#include "ekyc/platform/host_bridge/standard_method_codec.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using ekyc::StandardMessageCodec;
using ekyc::StandardMethodCodec;

// abort() makes libFuzzer record the current input as a crash, and since it never returns, the
// code after a failed check may rely on what was checked.
[[noreturn]] void finding(const char *what, const QString &detail)
{
    std::fprintf(stderr, "%s: %s\n", what, detail.toUtf8().constData());
    std::abort();
}

// Compares two encodings with each other and not with the fuzzer's input, so input that spells a
// value in a way the encoder would not choose is no finding. The decoded value is what must come
// back to the same bytes.
void checkValue(const QVariant &value)
{
    const auto first = StandardMessageCodec::encode(value);
    if (!first.ok())
        finding("a decoded value does not encode", first.error);
    const auto decoded = StandardMessageCodec::decode(first.value);
    if (!decoded.ok())
        finding("an encoded value does not decode", decoded.error);
    const auto second = StandardMessageCodec::encode(decoded.value);
    if (!second.ok() || second.value != first.value)
        finding("a value changes on its way through the codec",
                QString::fromLatin1(first.value.toHex()));
    // The configuration reply is logged whatever its kind.
    ekyc::describeConfigReply(value);
}

void checkEnvelope(const QByteArray &bytes)
{
    const auto envelope = StandardMethodCodec::decodeEnvelope(bytes);
    // Refused bytes are a normal outcome and end the check without a finding.
    if (!envelope.ok())
        return;
    const ekyc::MethodEnvelope &e = envelope.value;
    const auto encoded =
        e.isError
            ? StandardMethodCodec::encodeErrorEnvelope(e.errorCode, e.errorMessage, e.errorDetails)
            : StandardMethodCodec::encodeSuccessEnvelope(e.value);
    if (!encoded.ok())
        finding("a decoded envelope does not encode", encoded.error);
    const auto again = StandardMethodCodec::decodeEnvelope(encoded.value);
    // Only the kind, code and message are compared here; the payload, value or details, gets the
    // stricter byte comparison in checkValue.
    if (!again.ok() || again.value.isError != e.isError || again.value.errorCode != e.errorCode ||
        again.value.errorMessage != e.errorMessage)
        finding("an envelope changes on its way through the codec",
                QString::fromLatin1(encoded.value.toHex()));
    checkValue(e.isError ? e.errorDetails : e.value);
}

void checkMethodCall(const QByteArray &bytes)
{
    const auto call = StandardMethodCodec::decodeMethodCall(bytes);
    if (!call.ok())
        return;
    const auto encoded =
        StandardMethodCodec::encodeMethodCall(call.value.method, call.value.arguments);
    if (!encoded.ok())
        finding("a decoded method call does not encode", encoded.error);
    const auto again = StandardMethodCodec::decodeMethodCall(encoded.value);
    // The arguments are left out of this comparison because checkValue takes them through the
    // codec on their own.
    if (!again.ok() || again.value.method != call.value.method)
        finding("a method call changes on its way through the codec",
                QString::fromLatin1(encoded.value.toHex()));
    checkValue(call.value.arguments);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first byte picks the decoder, so empty input has nothing to pick with, and size - 1
    // below would wrap around.
    if (size == 0)
        return 0;
    // fromRawData does not copy: the array points into the fuzzer's buffer and is valid only
    // during this call.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data + 1),
                                                     static_cast<qsizetype>(size - 1));
    // A first byte of 7 gives 7 % 3 = 1, a method call; 5 gives 2, a bare value.
    switch (data[0] % 3) {
    case 0:
        checkEnvelope(bytes);
        break;
    case 1:
        checkMethodCall(bytes);
        break;
    default:
        if (const auto value = StandardMessageCodec::decode(bytes); value.ok())
            checkValue(value.value);
        break;
    }
    return 0;
}
