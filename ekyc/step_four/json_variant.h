#pragma once

#include "ekyc/apis/json_reader.h"

#include <QVariant>

namespace ekyc {

/// A wire record as QML reads it: objects become maps, lists lists, null a JS null.
QVariant jsonToVariant(const Json &json);

/// A list of records as QML reads it, each written with its own toJson().
template <typename T> QVariantList recordsToVariant(const QList<T> &records)
{
    QVariantList list;
    list.reserve(records.size());
    for (const T &record : records)
        list.append(jsonToVariant(record.toJson()));
    return list;
}

} // namespace ekyc
