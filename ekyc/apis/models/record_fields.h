#pragma once

#include "ekyc/apis/json_reader.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <span>
#include <string_view>
#include <variant>

namespace ekyc {

/// One field of a flat wire record: its JSON key and the member that holds it. A table of these,
/// in wire order, is the one place a long record lists its keys; reading, writing and the screens'
/// field edits all walk it.
template <typename Record> struct RecordField
{
    using Member = std::variant<QString Record::*, bool Record::*, std::optional<bool> Record::*,
                                qint64 Record::*>;

    const char *key;
    Member member;
};

template <typename Record> using RecordFields = std::span<const RecordField<Record>>;

/// Reads every field of the table from `json`. An absent or null key leaves the member at the
/// value the record declares for it (its default); a value of another kind fails with ApiError.
template <typename Record>
void readRecord(const Json &json, std::string_view what, Record &record,
                RecordFields<Record> fields)
{
    const JsonReader reader(json, what);
    for (const RecordField<Record> &field : fields) {
        const auto found = json.find(field.key);
        if (found == json.end() || found->is_null())
            continue;
        std::visit(
            [&](auto member) {
                using Value = std::remove_reference_t<decltype(record.*member)>;
                if constexpr (std::is_same_v<Value, QString>)
                    record.*member = reader.text(field.key);
                else if constexpr (std::is_same_v<Value, qint64>)
                    record.*member = reader.integer(field.key);
                else
                    record.*member = reader.boolean(field.key);
            },
            field.member);
    }
}

/// The record as a JSON object with every key of the table, in table order; an unanswered
/// tri-state is written as null.
template <typename Record> Json writeRecord(const Record &record, RecordFields<Record> fields)
{
    Json json = Json::object();
    for (const RecordField<Record> &field : fields) {
        std::visit(
            [&](auto member) {
                using Value = std::remove_cvref_t<decltype(record.*member)>;
                const Value &value = record.*member;
                if constexpr (std::is_same_v<Value, QString>)
                    json[field.key] = value.toStdString();
                else if constexpr (std::is_same_v<Value, std::optional<bool>>)
                    json[field.key] = value ? Json(*value) : Json(nullptr);
                else
                    json[field.key] = value;
            },
            field.member);
    }
    return json;
}

/// Stores a value that a screen wrote under `key`: a text into a text field, a boolean into a
/// flag (null or undefined into a tri-state leaves it unanswered). False, and nothing changed,
/// for a key that is not in the table or a value of another kind.
template <typename Record>
bool setRecordField(Record &record, RecordFields<Record> fields, QStringView key,
                    const QVariant &value)
{
    for (const RecordField<Record> &field : fields) {
        if (key != QLatin1String(field.key))
            continue;
        return std::visit(
            [&](auto member) {
                using Value = std::remove_reference_t<decltype(record.*member)>;
                const int type = value.typeId();
                if constexpr (std::is_same_v<Value, QString>) {
                    if (type != QMetaType::QString)
                        return false;
                    record.*member = value.toString();
                } else if constexpr (std::is_same_v<Value, bool>) {
                    if (type != QMetaType::Bool)
                        return false;
                    record.*member = value.toBool();
                } else if constexpr (std::is_same_v<Value, std::optional<bool>>) {
                    if (type == QMetaType::Bool)
                        record.*member = value.toBool();
                    else if (!value.isValid() || type == QMetaType::Nullptr)
                        record.*member = std::nullopt;
                    else
                        return false;
                } else {
                    // Numbers are never the screens' to edit.
                    return false;
                }
                return true;
            },
            field.member);
    }
    return false;
}

} // namespace ekyc
