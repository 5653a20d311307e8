#include "ekyc/apis/json_reader.h"

#include "ekyc/apis/header_value.h"

#include <limits>

namespace ekyc {
namespace {

QString keyName(std::string_view key)
{
    return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

/// Thrown from the parser's callback to stop at the first value nested too deep.
struct TooDeep
{};

} // namespace

Json JsonReader::parseObject(const QByteArray &body)
{
    // The callback sees every object and list as it starts, with its depth (the outermost is 0),
    // so parsing stops before anything below the limit exists.
    const Json::parser_callback_t limitDepth = [](int depth, Json::parse_event_t event, Json &) {
        if (depth >= maxDepth && (event == Json::parse_event_t::object_start ||
                                  event == Json::parse_event_t::array_start))
            throw TooDeep();
        return true;
    };
    Json value;
    try {
        // The parser checks UTF-8 itself, so a broken Vietnamese text fails here instead of
        // arriving garbled.
        value = Json::parse(body.cbegin(), body.cend(), limitDepth);
    } catch (const TooDeep &) {
        throw ApiError(
            QStringLiteral("the answer nests deeper than %1 levels and is refused").arg(maxDepth));
    } catch (const Json::parse_error &error) {
        // The parser's own text quotes the bytes it last read, which may be a token or a code;
        // failure texts end up in the log, so only the position is kept.
        throw ApiError(QStringLiteral("the answer is not JSON (error at byte %1)").arg(error.byte));
    } catch (const Json::exception &) {
        throw ApiError(QStringLiteral("the answer is not JSON"));
    }
    if (!value.is_object())
        throw ApiError(QStringLiteral("the answer is not a JSON object"));
    return value;
}

JsonReader::JsonReader(const Json &value, std::string_view what)
    : m_object(value)
{
    if (!value.is_object())
        throw ApiError(QStringLiteral("%1 is not a JSON object").arg(keyName(what)));
}

const Json *JsonReader::find(std::string_view key) const
{
    const auto it = m_object.find(key);
    if (it == m_object.end() || it->is_null())
        return nullptr;
    return &*it;
}

ApiError JsonReader::kindError(std::string_view key, const char *kind)
{
    return ApiError(QStringLiteral("key \"%1\" is not %2").arg(keyName(key), QLatin1String(kind)));
}

QString JsonReader::text(std::string_view key) const
{
    const Json *value = find(key);
    if (!value)
        return {};
    if (!value->is_string())
        throw kindError(key, "a text");
    return QString::fromStdString(value->get_ref<const std::string &>());
}

QString JsonReader::requireText(std::string_view key) const
{
    if (!find(key))
        throw ApiError(QStringLiteral("key \"%1\" is missing").arg(keyName(key)));
    return text(key);
}

QString JsonReader::headerToken(std::string_view key) const
{
    const QString value = text(key);
    // The value itself stays out of the error: failure texts are logged and this is a secret.
    if (!isPlainHeaderToken(value))
        throw ApiError(QStringLiteral("key \"%1\" is not a plain token (control characters or "
                                      "spaces) and is refused")
                           .arg(keyName(key)));
    return value;
}

qint64 JsonReader::integer(std::string_view key) const
{
    const Json *value = find(key);
    if (!value)
        return 0;
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            throw kindError(key, "an integer in range");
        return static_cast<qint64>(number);
    }
    if (!value->is_number_integer())
        throw kindError(key, "an integer");
    return value->get<qint64>();
}

double JsonReader::real(std::string_view key) const
{
    const Json *value = find(key);
    if (!value)
        return 0.0;
    if (!value->is_number())
        throw kindError(key, "a number");
    return value->get<double>();
}

bool JsonReader::boolean(std::string_view key) const
{
    const Json *value = find(key);
    if (!value)
        return false;
    if (!value->is_boolean())
        throw kindError(key, "a boolean");
    return value->get<bool>();
}

const Json &JsonReader::object(std::string_view key) const
{
    static const Json empty = Json::object();
    const Json *value = find(key);
    if (!value)
        return empty;
    if (!value->is_object())
        throw kindError(key, "an object");
    return *value;
}

const Json &JsonReader::requireObject(std::string_view key) const
{
    if (!find(key))
        throw ApiError(QStringLiteral("key \"%1\" is missing").arg(keyName(key)));
    return object(key);
}

} // namespace ekyc
