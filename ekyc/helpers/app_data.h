#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

namespace ekyc {

/// The module's token store: the backend's access token under the key "JWT".
class AppData : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    /// The stored token, or nothing before the backend has handed one out.
    std::optional<QString> getValue() const;
    /// Stores (or overwrites) the token.
    Q_INVOKABLE void setValue(const QString &token);

private:
    QHash<QString, QString> m_values;
};

} // namespace ekyc
