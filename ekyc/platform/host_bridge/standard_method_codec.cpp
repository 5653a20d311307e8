/*
 * Turns QVariant trees into a tagged binary message and back, and wraps such values as method
 * calls and reply envelopes. Writer and Reader mirror each other: a tag byte, then the payload,
 * with lists and maps recursing through writeValue and readValue. Both stop at the first failure,
 * whose text becomes the error of the CodecResult. Padding depends on the position in the whole
 * message, so the parts of one message must pass through a single Writer or Reader in the same
 * order on both sides.
 */
#include "ekyc/platform/host_bridge/standard_method_codec.h"

#include <QMetaType>
#include <QStringDecoder>
#include <QVariantHash>
#include <QtEndian>

#include <bit>
#include <cstdint>
#include <limits>

namespace ekyc {
namespace {

// Type tags of the wire format.
enum Tag : quint8
{
    TagNull = 0,
    TagTrue = 1,
    TagFalse = 2,
    TagInt32 = 3,
    TagInt64 = 4,
    TagFloat64 = 6,
    TagString = 7,
    TagUint8List = 8,
    TagInt32List = 9,
    TagInt64List = 10,
    TagFloat64List = 11,
    TagList = 12,
    TagMap = 13,
};

// Envelope markers.
constexpr quint8 EnvelopeSuccess = 0;
constexpr quint8 EnvelopeError = 1;

// Nesting deeper than this is refused, so hostile input cannot exhaust the stack.
constexpr int MaxDepth = 256;

/// Appends encoded values to one message buffer; the first failure is kept in `error`.
class Writer
{
public:
    QByteArray bytes;
    QString error;

    bool writeValue(const QVariant &value, int depth = 0);

private:
    // Gives back false so that a caller can record the reason and leave in one statement; bytes
    // already written stay until finish() drops them.
    bool fail(const QString &reason)
    {
        if (error.isEmpty())
            error = reason;
        return false;
    }

    void writeByte(quint8 b) { bytes.append(char(b)); }

    template <typename T> void writeLittleEndian(T v)
    {
        char raw[sizeof(T)];
        qToLittleEndian(v, raw);
        bytes.append(raw, sizeof(T));
    }

    void writeDouble(double v) { writeLittleEndian(std::bit_cast<quint64>(v)); }

    // Padding is counted from the start of the whole message, as the reader expects.
    void align(int alignment)
    {
        while (bytes.size() % alignment != 0)
            writeByte(0);
    }

    // Sizes take one, three or five bytes: 253 is a single byte, 254 to 65535 follow the marker
    // 254 as 16 bits, and 65536 onwards follow the marker 255 as 32 bits. A first byte of 254 or
    // 255 is therefore never a size itself.
    bool writeSize(qsizetype size)
    {
        if (size < 0 || quint64(size) > std::numeric_limits<quint32>::max())
            return fail(QStringLiteral("size %1 is too large to encode").arg(size));
        if (size < 254) {
            writeByte(quint8(size));
        } else if (size <= 0xFFFF) {
            writeByte(254);
            writeLittleEndian(quint16(size));
        } else {
            writeByte(255);
            writeLittleEndian(quint32(size));
        }
        return true;
    }

    // Picks the tag by value and not by source type: 2147483647 goes out as int32, 2147483648 as
    // int64. A qint64 holding 5 therefore comes back as an int.
    void writeInteger(qint64 v)
    {
        if (v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max()) {
            writeByte(TagInt32);
            writeLittleEndian(qint32(v));
        } else {
            writeByte(TagInt64);
            writeLittleEndian(v);
        }
    }

    // The size counts UTF-8 bytes and not characters, so the one-letter string "ü" announces 2.
    // Map keys come through here as well, tag included.
    bool writeString(const QString &s)
    {
        const QByteArray utf8 = s.toUtf8();
        writeByte(TagString);
        if (!writeSize(utf8.size()))
            return false;
        bytes.append(utf8);
        return true;
    }

    // Writes tag, size, padding and then the bare items, which have no tags of their own. A
    // one-item int32 list at the start of a message has its tag at byte 0, its size at 1, two
    // padding bytes and the item at 4 to 7. An empty list is padded too, and the reader expects
    // that.
    template <typename T, typename Put>
    bool writeTypedList(quint8 tag, const QList<T> &list, int alignment, Put put)
    {
        writeByte(tag);
        if (!writeSize(list.size()))
            return false;
        align(alignment);
        for (const T &item : list)
            put(item);
        return true;
    }

    bool writeList(const QVariantList &list, int depth)
    {
        writeByte(TagList);
        if (!writeSize(list.size()))
            return false;
        for (const QVariant &item : list) {
            if (!writeValue(item, depth + 1))
                return false;
        }
        return true;
    }

    // Serves QVariantMap and QVariantHash alike. A map goes out in ascending key order; a hash has
    // no fixed order, so equal hashes may give different bytes.
    template <typename Map> bool writeMap(const Map &map, int depth)
    {
        writeByte(TagMap);
        if (!writeSize(map.size()))
            return false;
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (!writeString(it.key()) || !writeValue(it.value(), depth + 1))
                return false;
        }
        return true;
    }
};

// Writes one value with its tag; after a false return the buffer holds a partial message. The
// outermost value has depth 0, so 257 lists inside one another pass if the innermost is empty,
// while an item in it would be at depth 257 and is refused.
bool Writer::writeValue(const QVariant &value, int depth)
{
    if (depth > MaxDepth)
        return fail(QStringLiteral("value nested deeper than %1 levels").arg(MaxDepth));
    if (!value.isValid()) {
        writeByte(TagNull);
        return true;
    }
    const QMetaType type = value.metaType();
    switch (type.id()) {
    case QMetaType::Nullptr:
        writeByte(TagNull);
        return true;
    case QMetaType::Bool:
        writeByte(value.toBool() ? TagTrue : TagFalse);
        return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
        writeInteger(value.toLongLong());
        return true;
    // These can exceed the signed range: without the check, 9223372036854775808 would be cast to a
    // negative number and sent as such.
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong v = value.toULongLong();
        if (v > qulonglong(std::numeric_limits<qint64>::max()))
            return fail(QStringLiteral("integer %1 does not fit in 64 signed bits").arg(v));
        writeInteger(qint64(v));
        return true;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        writeByte(TagFloat64);
        // The padding sits between tag and number. For a lone double the tag is at byte 0, bytes 1
        // to 7 are zero and the value fills 8 to 15.
        align(8);
        writeDouble(value.toDouble());
        return true;
    case QMetaType::QString:
        return writeString(value.toString());
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        writeByte(TagUint8List);
        if (!writeSize(data.size()))
            return false;
        bytes.append(data);
        return true;
    }
    // No tag exists for a list of strings, so it travels as a general list and decodes as a
    // QVariantList.
    case QMetaType::QStringList: {
        QVariantList list;
        for (const QString &s : value.toStringList())
            list.append(s);
        return writeList(list, depth);
    }
    case QMetaType::QVariantList:
        return writeList(value.toList(), depth);
    case QMetaType::QVariantMap:
        return writeMap(value.toMap(), depth);
    case QMetaType::QVariantHash:
        return writeMap(value.toHash(), depth);
    default:
        break;
    }
    // These list types get their ids at run time, so they cannot be case labels and are compared
    // by type instead.
    if (type == QMetaType::fromType<QList<qint32>>()) {
        return writeTypedList(TagInt32List, value.value<QList<qint32>>(), 4,
                              [this](qint32 v) { writeLittleEndian(v); });
    }
    if (type == QMetaType::fromType<QList<qint64>>()) {
        return writeTypedList(TagInt64List, value.value<QList<qint64>>(), 8,
                              [this](qint64 v) { writeLittleEndian(v); });
    }
    if (type == QMetaType::fromType<QList<double>>()) {
        return writeTypedList(TagFloat64List, value.value<QList<double>>(), 8,
                              [this](double v) { writeDouble(v); });
    }
    return fail(QStringLiteral("cannot encode a value of type %1").arg(QLatin1String(type.name())));
}

/// Reads values from one message with bounds checks; the first failure is kept in `error`.
class Reader
{
public:
    explicit Reader(const QByteArray &data)
        : m_data(data)
    {}

    QString error;

    bool atEnd() const { return m_pos == m_data.size(); }

    bool readByte(quint8 &out)
    {
        if (!need(1))
            return false;
        out = quint8(m_data[m_pos++]);
        return true;
    }

    bool readValue(QVariant &out, int depth = 0);

    bool expectEnd()
    {
        if (!atEnd())
            return fail(
                QStringLiteral("%1 unexpected bytes after the message").arg(m_data.size() - m_pos));
        return true;
    }

    bool fail(const QString &reason)
    {
        if (error.isEmpty())
            error = reason;
        return false;
    }

private:
    // Guards each read that moves m_pos, so m_pos never passes the end of the data. The remaining
    // bytes are found by subtraction, as m_pos + count could overflow for a huge count.
    bool need(qsizetype count)
    {
        if (count < 0 || m_data.size() - m_pos < count)
            return fail(QStringLiteral("message truncated at byte %1").arg(m_pos));
        return true;
    }

    template <typename T> bool readLittleEndian(T &out)
    {
        if (!need(sizeof(T)))
            return false;
        out = qFromLittleEndian<T>(m_data.constData() + m_pos);
        m_pos += sizeof(T);
        return true;
    }

    bool readDouble(double &out)
    {
        quint64 raw = 0;
        if (!readLittleEndian(raw))
            return false;
        out = std::bit_cast<double>(raw);
        return true;
    }

    bool align(int alignment)
    {
        // The outer modulo turns a full step into none: with alignment 8, position 9 gives 7 and
        // position 16 gives 0 rather than 8. The skipped bytes are not looked at.
        const qsizetype padding = (alignment - m_pos % alignment) % alignment;
        if (!need(padding))
            return false;
        m_pos += padding;
        return true;
    }

    bool readSize(qsizetype &out)
    {
        quint8 first = 0;
        if (!readByte(first))
            return false;
        if (first < 254) {
            out = first;
        } else if (first == 254) {
            quint16 v = 0;
            if (!readLittleEndian(v))
                return false;
            out = v;
        } else {
            quint32 v = 0;
            if (!readLittleEndian(v))
                return false;
            out = qsizetype(v);
        }
        return true;
    }

    // A count of elements is only believed when the remaining bytes could hold them, so a
    // forged size never makes us reserve gigabytes.
    bool readCount(qsizetype &out, qsizetype minBytesPerElement)
    {
        if (!readSize(out))
            return false;
        if (out > (m_data.size() - m_pos) / minBytesPerElement)
            return fail(QStringLiteral("message truncated: %1 elements announced at byte %2")
                            .arg(out)
                            .arg(m_pos));
        return true;
    }

    bool readBytes(qsizetype count, QByteArray &out)
    {
        if (!need(count))
            return false;
        out = m_data.mid(m_pos, count);
        m_pos += count;
        return true;
    }

    bool readString(QString &out)
    {
        qsizetype size = 0;
        QByteArray utf8;
        if (!readSize(size) || !readBytes(size, utf8))
            return false;
        QStringDecoder decoder(QStringDecoder::Utf8);
        out = decoder(utf8);
        // Without this check, malformed sequences flagged by the decoder would pass as replacement
        // characters. By now m_pos is already behind the string.
        if (decoder.hasError())
            return fail(QStringLiteral("string before byte %1 is not valid UTF-8").arg(m_pos));
        return true;
    }

    // Counterpart of writeTypedList. The count is checked after the padding is skipped, so padding
    // is not taken for items: with 16 bytes left, an int64 list may announce 2 items but not 3.
    // Memory is reserved only then.
    template <typename T, typename Get> bool readTypedList(QVariant &out, int alignment, Get get)
    {
        qsizetype count = 0;
        if (!readSize(count) || !align(alignment))
            return false;
        if (count > (m_data.size() - m_pos) / qsizetype(sizeof(T)))
            return fail(QStringLiteral("message truncated: %1 elements announced at byte %2")
                            .arg(count)
                            .arg(m_pos));
        QList<T> list;
        list.reserve(count);
        for (qsizetype i = 0; i < count; ++i) {
            T v{};
            if (!get(v))
                return false;
            list.append(v);
        }
        out = QVariant::fromValue(list);
        return true;
    }

    // Borrowed, not copied: the byte array given to the constructor must outlive the reader.
    const QByteArray &m_data;
    qsizetype m_pos = 0;
};

// Reads one tagged value, calling itself for list items, map keys and map values. `out` is
// assigned only when the value is complete, so a failed read leaves it as it was.
bool Reader::readValue(QVariant &out, int depth)
{
    if (depth > MaxDepth)
        return fail(QStringLiteral("value nested deeper than %1 levels").arg(MaxDepth));
    quint8 tag = 0;
    if (!readByte(tag))
        return false;
    switch (tag) {
    case TagNull:
        out = QVariant();
        return true;
    case TagTrue:
        out = true;
        return true;
    case TagFalse:
        out = false;
        return true;
    case TagInt32: {
        qint32 v = 0;
        if (!readLittleEndian(v))
            return false;
        out = int(v);
        return true;
    }
    case TagInt64: {
        qint64 v = 0;
        if (!readLittleEndian(v))
            return false;
        // Stays a qint64 even when the number is small, since the tag decides the type; encoding
        // it again would shrink it to int32.
        out = v;
        return true;
    }
    case TagFloat64: {
        double v = 0;
        if (!align(8) || !readDouble(v))
            return false;
        out = v;
        return true;
    }
    case TagString: {
        QString s;
        if (!readString(s))
            return false;
        out = s;
        return true;
    }
    case TagUint8List: {
        qsizetype size = 0;
        QByteArray data;
        if (!readSize(size) || !readBytes(size, data))
            return false;
        out = data;
        return true;
    }
    case TagInt32List:
        return readTypedList<qint32>(out, 4, [this](qint32 &v) { return readLittleEndian(v); });
    case TagInt64List:
        return readTypedList<qint64>(out, 8, [this](qint64 &v) { return readLittleEndian(v); });
    case TagFloat64List:
        return readTypedList<double>(out, 8, [this](double &v) { return readDouble(v); });
    case TagList: {
        qsizetype count = 0;
        if (!readCount(count, 1))
            return false;
        QVariantList list;
        list.reserve(count);
        for (qsizetype i = 0; i < count; ++i) {
            QVariant item;
            if (!readValue(item, depth + 1))
                return false;
            list.append(item);
        }
        out = list;
        return true;
    }
    case TagMap: {
        qsizetype count = 0;
        // A key and its value need at least one tag byte each.
        if (!readCount(count, 2))
            return false;
        QVariantMap map;
        for (qsizetype i = 0; i < count; ++i) {
            QVariant key;
            QVariant item;
            if (!readValue(key, depth + 1))
                return false;
            // QVariantMap has only string keys, so another key type ends the read; the message
            // names the entry's index, not its byte position.
            if (key.typeId() != QMetaType::QString)
                return fail(QStringLiteral("map key %1 is not a string").arg(i));
            if (!readValue(item, depth + 1))
                return false;
            // A key that occurs twice keeps its last value, and the map sorts by key, so the order
            // on the wire is lost.
            map.insert(key.toString(), item);
        }
        out = map;
        return true;
    }
    default:
        return fail(QStringLiteral("unknown type tag %1").arg(tag));
    }
}

// The error text decides, which is why the encoders may ignore what writeValue returns. On failure
// the partial bytes are left behind; on success they are moved out and the writer is spent.
CodecResult<QByteArray> finish(Writer &writer)
{
    if (!writer.error.isEmpty())
        return {{}, writer.error};
    return {std::move(writer.bytes), {}};
}

} // namespace

CodecResult<QByteArray> StandardMessageCodec::encode(const QVariant &value)
{
    Writer writer;
    writer.writeValue(value);
    return finish(writer);
}

CodecResult<QVariant> StandardMessageCodec::decode(const QByteArray &bytes)
{
    Reader reader(bytes);
    QVariant value;
    if (!reader.readValue(value) || !reader.expectEnd())
        return {{}, reader.error};
    return {value, {}};
}

// Name and arguments are two values in a row. For the name "a" and the argument 1.0, the name
// takes bytes 0 to 2, the double's tag byte 3, padding 4 to 7 and the number 8 to 15. Missing
// arguments are sent as null, because the decoder insists on a second value.
CodecResult<QByteArray> StandardMethodCodec::encodeMethodCall(const QString &method,
                                                              const QVariant &arguments)
{
    Writer writer;
    if (writer.writeValue(method))
        writer.writeValue(arguments);
    return finish(writer);
}

CodecResult<MethodCall> StandardMethodCodec::decodeMethodCall(const QByteArray &bytes)
{
    Reader reader(bytes);
    QVariant method;
    MethodCall call;
    if (!reader.readValue(method))
        return {{}, reader.error};
    if (method.typeId() != QMetaType::QString)
        return {{}, QStringLiteral("method name is not a string")};
    call.method = method.toString();
    if (!reader.readValue(call.arguments) || !reader.expectEnd())
        return {{}, reader.error};
    return {call, {}};
}

CodecResult<QByteArray> StandardMethodCodec::encodeSuccessEnvelope(const QVariant &value)
{
    Writer writer;
    // The marker is a bare byte without a tag, but it counts for the padding: a double in a
    // success reply has its tag at byte 1 and six padding bytes before the number at 8.
    writer.bytes.append(char(EnvelopeSuccess));
    writer.writeValue(value);
    return finish(writer);
}

CodecResult<QByteArray>
StandardMethodCodec::encodeErrorEnvelope(const QString &code, const std::optional<QString> &message,
                                         const QVariant &details)
{
    Writer writer;
    writer.bytes.append(char(EnvelopeError));
    // An absent message becomes null while an empty one stays an empty string, so decodeEnvelope
    // can tell them apart.
    if (writer.writeValue(code) && writer.writeValue(message ? QVariant(*message) : QVariant()))
        writer.writeValue(details);
    return finish(writer);
}

// The marker picks the layout: one value after success; code, message and details after an error.
// All three must be present, even if message or details are null. Failures return a fresh
// envelope, so a half-filled one never gets out.
CodecResult<MethodEnvelope> StandardMethodCodec::decodeEnvelope(const QByteArray &bytes)
{
    Reader reader(bytes);
    quint8 marker = 0;
    MethodEnvelope envelope;
    if (!reader.readByte(marker))
        return {{}, QStringLiteral("empty reply envelope")};
    if (marker == EnvelopeSuccess) {
        if (!reader.readValue(envelope.value) || !reader.expectEnd())
            return {{}, reader.error};
        return {envelope, {}};
    }
    if (marker != EnvelopeError)
        return {{}, QStringLiteral("unknown reply envelope marker %1").arg(marker)};

    envelope.isError = true;
    QVariant code;
    QVariant message;
    if (!reader.readValue(code))
        return {{}, reader.error};
    if (code.typeId() != QMetaType::QString)
        return {{}, QStringLiteral("error code is not a string")};
    if (!reader.readValue(message))
        return {{}, reader.error};
    if (message.isValid() && message.typeId() != QMetaType::QString)
        return {{}, QStringLiteral("error message is neither a string nor null")};
    if (!reader.readValue(envelope.errorDetails) || !reader.expectEnd())
        return {{}, reader.error};
    envelope.errorCode = code.toString();
    if (message.isValid())
        envelope.errorMessage = message.toString();
    return {envelope, {}};
}

} // namespace ekyc
