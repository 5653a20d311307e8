/*
 * Converts a JSON tree into nested QVariants by recursion: containers are rebuilt element by
 * element, and scalars become the matching Qt or C++ type.
 */
#include "ekyc/step_four/json_variant.h"

#include <QVariantMap>

namespace ekyc {

QVariant jsonToVariant(const Json &json)
{
    switch (json.type()) {
    case Json::value_t::object: {
        QVariantMap map;
        for (const auto &[key, value] : json.items())
            map.insert(QString::fromStdString(key), jsonToVariant(value));
        return map;
    }
    case Json::value_t::array: {
        QVariantList list;
        list.reserve(static_cast<qsizetype>(json.size()));
        for (const Json &value : json)
            list.append(jsonToVariant(value));
        return list;
    }
    case Json::value_t::string:
        return QString::fromStdString(json.get_ref<const std::string &>());
    case Json::value_t::boolean:
        return json.get<bool>();
    // Signed and unsigned integers keep their own 64-bit types, so large values do not lose digits
    // in a double.
    case Json::value_t::number_integer:
        return QVariant::fromValue(json.get<qint64>());
    case Json::value_t::number_unsigned:
        return QVariant::fromValue(json.get<quint64>());
    case Json::value_t::number_float:
        return json.get<double>();
    case Json::value_t::null:
    case Json::value_t::binary:
    case Json::value_t::discarded:
        break;
    }
    // A variant made from nullptr is valid and holds a null pointer, whereas a default-constructed
    // QVariant would be invalid.
    return QVariant::fromValue(nullptr);
}

} // namespace ekyc
