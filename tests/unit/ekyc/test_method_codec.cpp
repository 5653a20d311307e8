/*
 * Checks a binary message codec, the method-call and envelope codec built on it, and the channel
 * and in-process messenger that carry those bytes to a host handler and back. The codec tests
 * compare against hand-written hex, against a round trip and against a Python decoder, so a
 * mistake shared by the encoder and decoder still shows up. The channel tests register handlers by
 * name, send a call through a MethodChannel and read the reply as a MethodResult. Replies arrive
 * through the Qt event loop, so these tests have to run it, mostly through test::waitFor, before a
 * result exists.
 */
#include "ekyc/platform/host_bridge/host_messenger.h"
#include "ekyc/platform/host_bridge/method_channel.h"
#include "ekyc/platform/host_bridge/standard_method_codec.h"

#include "support/test_services.h"

#include <QCoro/QCoroSignal>
#include <QDateTime>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace ekyc;

namespace {

// Spaces only group the fields for the reader. fromHex skips characters that are not hex digits,
// so a typo in a literal gives different bytes instead of an error.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void. After a failed encode
// the test goes on with whatever value the result holds, so look at the first reported failure.
QByteArray encoded(const QVariant &value)
{
    const auto result = StandardMessageCodec::encode(value);
    EXPECT_TRUE(result.ok()) << result.error.toStdString();
    return result.value;
}

// Leaving out the arguments passes an invalid QVariant, which is still written, as a single 00
// byte after the method name.
QByteArray call(const QString &method, const QVariant &arguments = {})
{
    const auto result = StandardMethodCodec::encodeMethodCall(method, arguments);
    EXPECT_TRUE(result.ok()) << result.error.toStdString();
    return result.value;
}

// Does not check for an encoding error, so it suits only values known to encode. It serves both as
// expected bytes and as the reply of the fake handlers below.
QByteArray success(const QVariant &value)
{
    return StandardMethodCodec::encodeSuccessEnvelope(value).value;
}

// A message touching every tag, with padding in several places.
QVariant everyKind()
{
    // QVariantMap keeps its keys sorted, so the encoded byte order is the same on each run
    // whatever the order here. The shift to 1 << 40 puts "l" outside the int32 range, which forces
    // the wider integer tag. The byte array is given its length because its first byte is zero and
    // would otherwise end it.
    return QVariantMap{
        {QStringLiteral("n"), QVariant()},
        {QStringLiteral("flags"), QVariantList{true, false}},
        {QStringLiteral("i"), -7},
        {QStringLiteral("l"), qint64(1) << 40},
        {QStringLiteral("d"), 2.5},
        {QStringLiteral("s"), QStringLiteral("Số tài khoản")},
        {QStringLiteral("b"), QByteArray("\x00\xff", 2)},
        {QStringLiteral("i32"), QVariant::fromValue(QList<qint32>{1, -2})},
        {QStringLiteral("i64"), QVariant::fromValue(QList<qint64>{qint64(1) << 50})},
        {QStringLiteral("f64"), QVariant::fromValue(QList<double>{0.5, -1.25})},
        {QStringLiteral("nested"), QVariantList{QVariantMap{{QStringLiteral("k"), 1}}}},
    };
}

} // namespace

TEST(StandardMessageCodec, roundTripsEveryValueKind)
{
    // Besides ordinary values, the list holds the limits of both integer widths, empty strings and
    // containers, and lengths that need a longer size prefix. Each value must have the type the
    // decoder produces, because the types are compared too: a qint64 small enough for int32 would
    // come back as int and fail here.
    const QList<QVariant> values = {
        QVariant(),
        true,
        false,
        0,
        std::numeric_limits<qint32>::min(),
        std::numeric_limits<qint32>::max(),
        std::numeric_limits<qint64>::min(),
        std::numeric_limits<qint64>::max(),
        -0.0,
        3.141592653589793,
        std::numeric_limits<double>::infinity(),
        QString(),
        QStringLiteral("Đã có lỗi xảy ra vui lòng thử lại sau"),
        QString(300, u'a'),   // two-byte size
        QString(70000, u'b'), // four-byte size
        QByteArray(),
        QByteArray(1000, '\x7f'),
        QVariant::fromValue(QList<qint32>{}),
        QVariant::fromValue(QList<qint32>{std::numeric_limits<qint32>::min(), 0, 5}),
        QVariant::fromValue(QList<qint64>{std::numeric_limits<qint64>::max(), -1}),
        QVariant::fromValue(QList<double>{1.5, -0.25, 1e300}),
        QVariantList{},
        QVariantList{1, QStringLiteral("x"), QVariant(), QVariantList{2.0}},
        QVariantMap{},
        everyKind(),
    };
    for (const QVariant &value : values) {
        // The label is cut to 40 characters so that the 70000-character string does not flood the
        // output. An invalid QVariant has no type name, and adding a null pointer to a std::string
        // is undefined, hence the separate "null".
        SCOPED_TRACE(value.toString().left(40).toStdString() + " / " +
                     (value.isValid() ? value.metaType().name() : "null"));
        const auto decoded = StandardMessageCodec::decode(encoded(value));
        ASSERT_TRUE(decoded.ok()) << decoded.error.toStdString();
        // The type is checked on its own because QVariant equality converts between numeric types:
        // an int 5 and a qint64 5 compare equal.
        EXPECT_EQ(decoded.value.metaType(), value.metaType());
        EXPECT_EQ(decoded.value, value);
    }

    // NaN is not equal to itself, so it cannot go through the EXPECT_EQ in the loop.
    const auto nan = StandardMessageCodec::decode(encoded(std::nan(""))).value;
    EXPECT_TRUE(std::isnan(nan.toDouble()));
}

TEST(StandardMessageCodec, writesSmallIntegersOfAnyWidthAsInt32)
{
    // The value decides the tag, not the C++ type. -5 fits 32 bits, so it becomes tag 03 and
    // fffffffb in little-endian order; 5000000000 does not fit, so it becomes tag 04 with eight
    // bytes.
    EXPECT_EQ(encoded(qint64(-5)), hex("03 fbffffff"));
    EXPECT_EQ(encoded(5u), hex("03 05000000"));
    EXPECT_EQ(encoded(qint64(5000000000)), hex("04 00f2052a01000000"));
    EXPECT_EQ(StandardMessageCodec::decode(encoded(qint64(-5))).value, QVariant(-5));
    // A QStringList has no tag of its own and goes out as a general list: 0c, count 1, then the
    // string as 07, length 1, 61.
    EXPECT_EQ(encoded(QStringList{QStringLiteral("a")}), hex("0c 01 07 01 61"));
    // The widest integer on the wire is a signed 64-bit one, so the largest quint64 must be
    // refused rather than wrapped to -1.
    EXPECT_FALSE(StandardMessageCodec::encode(std::numeric_limits<quint64>::max()).ok());
}

TEST(StandardMessageCodec, refusesValuesItCannotEncode)
{
    // The unsupported value sits in a list inside a map, so the error has to travel up through two
    // levels of nesting.
    const auto result = StandardMessageCodec::encode(
        QVariantMap{{QStringLiteral("when"), QVariantList{QDateTime::currentDateTime()}}});
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.error.contains(u"QDateTime")) << result.error.toStdString();
    // A refusal must leave no partial bytes that a caller could send by mistake.
    EXPECT_TRUE(result.value.isEmpty());
}

// Derived by hand from the wire format, not from the encoder.
TEST(StandardMethodCodec, matchesHandDerivedBytes)
{
    // Shared by two cases below, so the same argument bytes are checked alone and again after a
    // method name.
    const QVariantMap closing{{QStringLiteral("data"), QStringLiteral("EKyc Closing")}};
    struct Case
    {
        const char *name;
        QByteArray actual;
        const char *expected;
    };
    // Strings read as tag 07, a length and the UTF-8 bytes; maps as 0d, an entry count, then key
    // and value in turn. The int32 list has its tag and count at offsets 0 and 1, so two padding
    // bytes bring the first element to offset 4. The last two cases compare only the tag and size:
    // 254 becomes fe plus two bytes, and 65536 becomes ff plus four bytes, both little-endian.
    const Case cases[] = {
        {"set_config without arguments", call(QStringLiteral("set_config")),
         "07 0a 7365745f636f6e666967 00"},
        {"map argument", encoded(closing), "0d 01 07 04 64617461 07 0c 454b796320436c6f73696e67"},
        {"close call", call(QStringLiteral("close"), closing),
         "07 05 636c6f7365 0d 01 07 04 64617461 07 0c 454b796320436c6f73696e67"},
        // The double is aligned to 8 from the start of the whole message: 4 padding bytes.
        {"double after the name", call(QStringLiteral("x"), 1.0),
         "07 01 78 06 00000000 000000000000f03f"},
        {"int32 list padding", encoded(QVariant::fromValue(QList<qint32>{1, -1})),
         "09 02 0000 01000000 ffffffff"},
        {"success envelope", success(QStringLiteral("true")), "00 07 04 74727565"},
        {"error envelope without message",
         StandardMethodCodec::encodeErrorEnvelope(QStringLiteral("UNAVAILABLE")).value,
         "01 07 0b 554e415641494c41424c45 00 00"},
        {"error envelope with message and details",
         StandardMethodCodec::encodeErrorEnvelope(QStringLiteral("E"), QStringLiteral("m"), 7)
             .value,
         "01 07 01 45 07 01 6d 03 07000000"},
        {"two-byte size", encoded(QString(254, u'a')).left(4), "07 fe fe00"},
        {"four-byte size", encoded(QByteArray(65536, 'a')).left(6), "08 ff 00000100"},
    };
    // Both sides go through toHex(' ') so that a failure prints spaced bytes in the same form and
    // the differing one is easy to find.
    for (const Case &c : cases)
        EXPECT_EQ(c.actual.toHex(' '), hex(c.expected).toHex(' ')) << c.name;
}

TEST(StandardMethodCodec, decodesCallsAndEnvelopes)
{
    // The arguments cover each value kind, so their padding is also read after a method name,
    // where the offsets differ from those of a bare value.
    const auto decodedCall =
        StandardMethodCodec::decodeMethodCall(call(QStringLiteral("close"), everyKind()));
    ASSERT_TRUE(decodedCall.ok()) << decodedCall.error.toStdString();
    EXPECT_EQ(decodedCall.value.method, u"close");
    EXPECT_EQ(decodedCall.value.arguments, everyKind());

    const auto ok = StandardMethodCodec::decodeEnvelope(hex("00 07 04 74727565"));
    ASSERT_TRUE(ok.ok());
    EXPECT_FALSE(ok.value.isError);
    EXPECT_EQ(ok.value.value, QStringLiteral("true"));

    // The bytes are the error marker 01, the code "E", a null message, and a details list holding
    // one true.
    const auto failed = StandardMethodCodec::decodeEnvelope(hex("01 07 01 45 00 0c 01 01"));
    ASSERT_TRUE(failed.ok()) << failed.error.toStdString();
    EXPECT_TRUE(failed.value.isError);
    EXPECT_EQ(failed.value.errorCode, u"E");
    // A null message must stay apart from an empty string, so it decodes to an empty optional.
    EXPECT_FALSE(failed.value.errorMessage.has_value());
    EXPECT_EQ(failed.value.errorDetails, QVariantList{true});
}

TEST(StandardMethodCodec, rejectsMalformedBytes)
{
    struct Case
    {
        const char *name;
        const char *bytes;
        // Selects which of the three decoders gets the bytes, since the same bytes can be valid
        // for one and malformed for another.
        enum
        {
            Value,
            Call,
            Envelope
        } kind;
    };
    // Each entry breaks one rule. "07 05 6162" promises five bytes and has two. In the int64 list,
    // six padding bytes lead to offset 8, but only one of the two promised elements follows. The
    // list announcing ffffffff items must fail from lack of data, so a decoder cannot reserve
    // memory on the strength of the count. In "c328" the byte c3 needs a continuation byte, and 28
    // is not one.
    const Case cases[] = {
        {"empty", "", Case::Value},
        {"unknown tag", "05", Case::Value},
        {"tag past the known range", "0e 00", Case::Value},
        {"truncated int32", "03 0100", Case::Value},
        {"truncated double padding", "06 0000", Case::Value},
        {"string longer than the message", "07 05 6162", Case::Value},
        {"truncated two-byte size", "07 fe 01", Case::Value},
        {"invalid UTF-8", "07 02 c328", Case::Value},
        {"list announcing four billion items", "0c ff ffffffff 00", Case::Value},
        {"int64 list announcing more than there is", "0a 02 000000000000 0100000000000000",
         Case::Value},
        {"map with an integer key", "0d 01 03 01000000 00", Case::Value},
        {"map missing its value", "0d 01 07 01 61", Case::Value},
        {"trailing byte", "00 00", Case::Value},
        {"method name not a string", "03 01000000 00", Case::Call},
        {"call without arguments", "07 01 61", Case::Call},
        {"empty envelope", "", Case::Envelope},
        {"unknown envelope marker", "02 00", Case::Envelope},
        {"error code not a string", "01 00 00 00", Case::Envelope},
        {"error message not a string", "01 07 01 45 03 01000000 00", Case::Envelope},
        {"error envelope missing details", "01 07 01 45 00", Case::Envelope},
        {"success envelope with trailing bytes", "00 00 00", Case::Envelope},
    };
    for (const Case &c : cases) {
        const QByteArray bytes = hex(c.bytes);
        QString error;
        switch (c.kind) {
        case Case::Value:
            error = StandardMessageCodec::decode(bytes).error;
            break;
        case Case::Call:
            error = StandardMethodCodec::decodeMethodCall(bytes).error;
            break;
        case Case::Envelope:
            error = StandardMethodCodec::decodeEnvelope(bytes).error;
            break;
        }
        // Checks the error text rather than ok(), so a decoder that fails without saying why does
        // not pass.
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }

    // Deep nesting is refused instead of exhausting the stack.
    QByteArray deep = QByteArray("\x0c\x01").repeated(100000);
    // Each 0c 01 pair opens a list with one item, and this null fills the innermost one. The
    // message is therefore complete, and only its depth of 100000 can be the reason for refusing
    // it.
    deep.append('\x00');
    EXPECT_FALSE(StandardMessageCodec::decode(deep).ok());
}

TEST(StandardMethodCodec, everyTruncationAndByteFlipIsAHandledError)
{
    // One message of each shape, all carrying the full set of value kinds, so that cuts and
    // changed bytes land in tags, sizes, padding and payloads.
    const QList<QByteArray> messages = {
        call(QStringLiteral("close"), everyKind()),
        success(everyKind()),
        StandardMethodCodec::encodeErrorEnvelope(QStringLiteral("E"), QStringLiteral("m"),
                                                 everyKind())
            .value,
    };
    for (const QByteArray &message : messages) {
        // Stops one short of the full size, since the whole message is valid. Both decoders must
        // refuse each prefix: the one that fits because data is missing, the other because the
        // first byte already fails its check, as 07 is no envelope marker and 00 or 01 is no
        // string tag.
        for (qsizetype length = 0; length < message.size(); ++length) {
            const QByteArray prefix = message.left(length);
            EXPECT_FALSE(StandardMethodCodec::decodeMethodCall(prefix).ok()) << length;
            EXPECT_FALSE(StandardMethodCodec::decodeEnvelope(prefix).ok()) << length;
        }
        // Corrupted bytes may or may not decode, but must never crash or read out of bounds.
        for (qsizetype i = 0; i < message.size(); ++i) {
            // These values replace the byte rather than flip bits. 00, 01 and 0d are valid tags,
            // while fe and ff announce longer sizes, so they steer the decoder into other paths
            // than random damage would.
            for (const char flip : {'\x00', '\x01', '\x0d', '\xfe', '\xff'}) {
                QByteArray corrupted = message;
                // Works on a fresh copy each time, so just one position differs from the valid
                // message.
                corrupted[i] = flip;
                StandardMethodCodec::decodeMethodCall(corrupted);
                StandardMethodCodec::decodeEnvelope(corrupted);
            }
        }
    }
}

namespace {

/// Runs the independent decoder script on hex input and returns its JSON output.
nlohmann::json runDecoderScript(const QString &mode, const QByteArray &bytes)
{
    // Blocks until the script ends. The caller must first make sure python3 is installed, because
    // an empty program path cannot start.
    QProcess process;
    process.start(QStandardPaths::findExecutable(QStringLiteral("python3")),
                  {QStringLiteral(EKYC_SOURCE_DIR "/tests/tools/decode_method_codec.py"), mode,
                   QString::fromLatin1(bytes.toHex())});
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // With exceptions turned off, output that is not JSON becomes a discarded value. The
    // comparison in the test then fails, instead of an exception ending the test.
    return nlohmann::json::parse(process.readAllStandardOutput().toStdString(), nullptr, false);
}

} // namespace

TEST(DecoderScript, readsWhatTheEncoderWrites)
{
    // A missing interpreter skips the test, so machines without Python can still run the rest.
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        GTEST_SKIP() << "python3 not installed";

    // Both sides are parsed JSON, so key order and spacing in the script's output do not matter.
    EXPECT_EQ(runDecoderScript(QStringLiteral("--call"), call(QStringLiteral("set_config"))),
              nlohmann::json::parse(R"({"method": "set_config", "arguments": null})"));
    // The argument is itself JSON text but travels as a plain string, and must come out as that
    // string and not as a parsed object.
    EXPECT_EQ(
        runDecoderScript(QStringLiteral("--call"), call(QStringLiteral("REGISTER_eKYC_OTP"),
                                                        QStringLiteral("{\"dataArray\": []}"))),
        nlohmann::json::parse(R"({"method": "REGISTER_eKYC_OTP",
                                        "arguments": "{\"dataArray\": []}"})"));
    // Typed lists and byte arrays come back wrapped in an object naming their type, while general
    // lists are plain arrays. This shows that the encoder chose the right tag, which the numbers
    // alone would not.
    EXPECT_EQ(runDecoderScript(QStringLiteral("--envelope"), success(everyKind())),
              nlohmann::json::parse(R"({"success": {
                  "n": null, "flags": [true, false], "i": -7, "l": 1099511627776, "d": 2.5,
                  "s": "Số tài khoản", "b": {"uint8list": "00ff"},
                  "i32": {"int32list": [1, -2]}, "i64": {"int64list": [1125899906842624]},
                  "f64": {"float64list": [0.5, -1.25]}, "nested": [{"k": 1}]}})"));
    EXPECT_EQ(
        runDecoderScript(QStringLiteral("--envelope"),
                         StandardMethodCodec::encodeErrorEnvelope(QStringLiteral("E")).value),
        nlohmann::json::parse(R"({"error": {"code": "E", "message": null, "details": null}})"));
}

namespace {

// Waits for the reply before returning. The temporary MethodChannel lives until the end of the
// full expression, so it outlasts the wait.
MethodResult invoke(InProcessHostMessenger &host, const QString &channel, const QString &method,
                    const QVariant &arguments = {})
{
    return test::waitFor(MethodChannel(host, channel).invokeMethod(method, arguments));
}

} // namespace

TEST(MethodChannel, deliversCallsAndReadsEveryKindOfReply)
{
    InProcessHostMessenger host;
    MethodCall received;
    // Keeps the decoded call in a local of the test, so the request can be checked once the reply
    // is in.
    host.setHandler(QStringLiteral("config"), [&](const QByteArray &message) {
        received = StandardMethodCodec::decodeMethodCall(message).value;
        return success(QStringLiteral("{\"env\":\"pilot\"}"));
    });
    host.setHandler(QStringLiteral("close"), [](const QByteArray &) {
        return StandardMethodCodec::encodeErrorEnvelope(QStringLiteral("busy"),
                                                        QStringLiteral("later"), 3)
            .value;
    });
    // A success marker followed by a string that claims nine bytes and holds one: the envelope
    // starts well and then fails to decode.
    host.setHandler(QStringLiteral("garbage"),
                    [](const QByteArray &) { return hex("00 07 09 61"); });
    // An empty reply means the host does not implement the method. The caller sees the same result
    // as for a channel with no handler.
    host.setHandler(QStringLiteral("empty"), [](const QByteArray &) { return QByteArray(); });
    // The return type is spelled out because a body that only throws would otherwise be deduced as
    // void.
    host.setHandler(QStringLiteral("throws"), [](const QByteArray &) -> QByteArray {
        throw std::runtime_error("platform error");
    });

    const MethodResult config =
        invoke(host, QStringLiteral("config"), QStringLiteral("set_config"));
    EXPECT_EQ(received.method, u"set_config");
    // The 00 byte written for missing arguments decodes back to an invalid QVariant, not to an
    // empty map or string.
    EXPECT_FALSE(received.arguments.isValid());
    EXPECT_EQ(config.kind, MethodResult::Kind::Success);
    EXPECT_EQ(config.value, QStringLiteral("{\"env\":\"pilot\"}"));

    const MethodResult closed = invoke(host, QStringLiteral("close"), QStringLiteral("close"));
    EXPECT_EQ(closed.kind, MethodResult::Kind::Error);
    EXPECT_EQ(closed.errorCode, u"busy");
    EXPECT_EQ(closed.errorMessage, u"later");
    EXPECT_EQ(closed.errorDetails, QVariant(3));

    const MethodResult garbage = invoke(host, QStringLiteral("garbage"), QStringLiteral("m"));
    EXPECT_EQ(garbage.kind, MethodResult::Kind::Error);
    EXPECT_EQ(garbage.errorCode, u"decode-error");
    EXPECT_FALSE(garbage.errorMessage.isEmpty());

    EXPECT_EQ(invoke(host, QStringLiteral("empty"), QStringLiteral("m")).kind,
              MethodResult::Kind::NotImplemented);
    EXPECT_EQ(invoke(host, QStringLiteral("nobody"), QStringLiteral("m")).kind,
              MethodResult::Kind::NotImplemented);

    // An exception from the handler must reach the caller as an error result carrying its text,
    // not spread through the event loop.
    const MethodResult thrown = invoke(host, QStringLiteral("throws"), QStringLiteral("m"));
    EXPECT_EQ(thrown.kind, MethodResult::Kind::Error);
    EXPECT_EQ(thrown.errorMessage, u"platform error");

    // The channel has a working handler, so the error can come only from encoding the arguments on
    // the sending side.
    const MethodResult unencodable =
        invoke(host, QStringLiteral("config"), QStringLiteral("m"), QDateTime::currentDateTime());
    EXPECT_EQ(unencodable.kind, MethodResult::Kind::Error);
    EXPECT_EQ(unencodable.errorCode, u"encode-error");

    // After removal, a name that used to answer must behave like one never registered.
    host.removeHandler(QStringLiteral("config"));
    EXPECT_EQ(invoke(host, QStringLiteral("config"), QStringLiteral("set_config")).kind,
              MethodResult::Kind::NotImplemented);
}

TEST(InProcessHostMessenger, repliesFromALaterEventLoopTurnAndTracesBothDirections)
{
    InProcessHostMessenger host;
    QStringList trace;
    // Records channel, direction and hex in one string, so a single list comparison checks content
    // and order together.
    host.setTrace([&](const QString &channel, const char *direction, const QByteArray &bytes) {
        trace << channel + u' ' + QLatin1String(direction) + u' ' +
                     QString::fromLatin1(bytes.toHex());
    });
    host.setHandler(QStringLiteral("close"), [](const QByteArray &) { return hex("00 01"); });

    bool finished = false;
    // The coroutine takes its inputs as parameters and captures nothing. The lambda object dies at
    // the end of this statement while the coroutine is still suspended, so captures would dangle;
    // the referenced locals outlive the task.
    auto task = [](InProcessHostMessenger &messenger, bool &done) -> QCoro::Task<MethodResult> {
        const MethodResult result = co_await MethodChannel(messenger, QStringLiteral("close"))
                                        .invokeMethod(QStringLiteral("c"));
        done = true;
        co_return result;
    }(host, finished);
    // Even a host that answers at once must not resume the caller inside the call.
    EXPECT_FALSE(finished);
    // The request is traced during the call itself: 07 01 63 is the name "c" and 00 the missing
    // arguments. There is no reply entry yet.
    EXPECT_EQ(trace, QStringList{QStringLiteral("close call 07016300")});

    // Waiting runs the event loop, which delivers the reply. 00 01 is a success envelope around
    // true.
    EXPECT_EQ(test::waitFor(std::move(task)).value, QVariant(true));
    EXPECT_EQ(trace, (QStringList{QStringLiteral("close call 07016300"),
                                  QStringLiteral("close reply 0001")}));
}

namespace {

/// Lets a test hold a host reply back until it releases it.
class Gate : public QObject
{
    Q_OBJECT
signals:
    // Emitted by the test itself. A signal is not remembered, so the handler must already be
    // waiting when it fires.
    void opened();
};

} // namespace

TEST(InProcessHostMessenger, asynchronousHandlerHoldsTheReplyBack)
{
    InProcessHostMessenger host;
    Gate gate;
    host.setHandler(QStringLiteral("config"),
                    InProcessHostMessenger::Handler([&gate](QByteArray) -> QCoro::Task<QByteArray> {
                        // Suspends the handler until the signal comes. The message parameter is
                        // taken by value because a reference might not stay valid across this
                        // point.
                        co_await qCoro(&gate, &Gate::opened);
                        co_return success(QStringLiteral("late"));
                    }));

    // The channel is a temporary that is gone after this statement, while the reply is still to
    // come, so the pending call has to finish without it.
    auto task =
        MethodChannel(host, QStringLiteral("config")).invokeMethod(QStringLiteral("set_config"));
    // Runs the event loop so the handler can start and reach its wait. Without this, opened()
    // could fire before anyone listens and the reply would never come.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(task.isReady());
    // Replacing the handler while a reply is pending must not pull it from under the caller.
    host.removeHandler(QStringLiteral("config"));
    gate.opened();
    EXPECT_EQ(test::waitFor(std::move(task)).value, QStringLiteral("late"));
}

#include "test_method_codec.moc"
