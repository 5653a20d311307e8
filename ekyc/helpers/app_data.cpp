/*
 * Keeps one token in a hash under a fixed key, so each store replaces the token before it.
 */
#include "ekyc/helpers/app_data.h"

namespace ekyc {
namespace {
const QString jwtKey = QStringLiteral("JWT");
}

std::optional<QString> AppData::getValue() const
{
    const auto it = m_values.constFind(jwtKey);
    if (it == m_values.cend())
        return std::nullopt;
    return *it;
}

void AppData::setValue(const QString &token)
{
    m_values.insert(jwtKey, token);
}

} // namespace ekyc
