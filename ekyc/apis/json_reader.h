#pragma once

#include "ekyc/apis/api_error.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <string_view>

namespace ekyc {

/// JSON as the backend client reads and writes it; ordered so that written keys keep their order.
using Json = nlohmann::ordered_json;

/// Reads the fields of one JSON object by the module's wire rules: an absent key or null gives the
/// default, a value of another kind fails with an ApiError that names the key.
class JsonReader
{
public:
    /// Nesting deeper than this is refused while parsing, before any value is built: real
    /// answers nest a few levels, and copying a deep value overflows the UI thread's stack.
    static constexpr int maxDepth = 64;

    /// Decodes body bytes as UTF-8 JSON; fails unless they hold exactly one JSON object nested
    /// at most maxDepth levels.
    static Json parseObject(const QByteArray &body);

    /// Fails unless `value` is an object; `what` names it in the error.
    explicit JsonReader(const Json &value, std::string_view what = "answer");

    QString text(std::string_view key) const;
    qint64 integer(std::string_view key) const;
    double real(std::string_view key) const;
    bool boolean(std::string_view key) const;

    /// Like text(), but absent or null fails too.
    QString requireText(std::string_view key) const;
    /// Like text(), for a value that goes into a request header (a token): anything but visible
    /// ASCII fails, since a CR or LF would start a header line of the sender's choosing.
    QString headerToken(std::string_view key) const;

    /// The nested object under `key`; absent or null gives an empty object.
    const Json &object(std::string_view key) const;
    /// The nested object under `key`; absent or null fails.
    const Json &requireObject(std::string_view key) const;

    /// A list read element by element with `read(const Json &)`; absent or null gives an empty
    /// list.
    template <typename Read>
    auto list(std::string_view key, Read read) const -> QList<decltype(read(std::declval<Json>()))>
    {
        QList<decltype(read(std::declval<Json>()))> items;
        const Json *value = find(key);
        if (!value)
            return items;
        if (!value->is_array())
            throw kindError(key, "a list");
        items.reserve(static_cast<qsizetype>(value->size()));
        for (const Json &element : *value)
            items.append(read(element));
        return items;
    }

private:
    /// The value under `key`, or nullptr when it is absent or null.
    const Json *find(std::string_view key) const;
    static ApiError kindError(std::string_view key, const char *kind);

    const Json &m_object;
};

} // namespace ekyc
