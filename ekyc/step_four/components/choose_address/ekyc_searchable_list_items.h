#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace ekyc {

/// What the choosers and the searchable list ask of the list entries from QML: an entry built
/// from a record, and the entries a search text finds.
class EKycSearchableListItems : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    /// The entry for a record with this code and name (EKycSearchableListModel as a map).
    Q_INVOKABLE QVariantMap item(const QString &code, const QString &name) const;
    /// The entries of `items` that `query` finds, in their order.
    Q_INVOKABLE QVariantList filter(const QVariantList &items, const QString &query) const;
};

} // namespace ekyc
