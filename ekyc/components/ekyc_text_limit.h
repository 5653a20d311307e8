#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace ekyc {

/// The fields' length limits as QML applies them (`TextLimit.edit`): counted and cut in whole
/// characters, never in UTF-16 units.
class TextLimit : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    /// The text a field keeps after an edit from `before` to `after` (see `limitedEdit`).
    Q_INVOKABLE static QString edit(const QString &before, const QString &after, int limit);
};

} // namespace ekyc
