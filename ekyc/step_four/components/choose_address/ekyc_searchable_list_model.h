#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

namespace ekyc {

/// One entry of a searchable list: the code of a province, district, ward or branch, its name as
/// shown, and the name without Vietnamese accents, which only the search reads.
struct EKycSearchableListModel
{
    QString value;
    QString label;
    QString unaccentedLabel;

    /// The entry for a record with this code and name.
    static EKycSearchableListModel fromRecord(const QString &code, const QString &name);
    /// The map form QML reads and hands back, keyed by the field names; absent keys read as "".
    QVariantMap toMap() const;
    static EKycSearchableListModel fromMap(const QVariantMap &map);

    /// Whether the lower-cased query is part of the lower-cased unaccented name, name or code.
    /// The query keeps its own accents: "ha noi" and "hà nội" find "Hà Nội", "hà noi" does not.
    bool matches(const QString &query) const;

    friend bool operator==(const EKycSearchableListModel &,
                           const EKycSearchableListModel &) = default;
};

/// The entries that match the query, in list order; an empty query keeps them all.
QList<EKycSearchableListModel> filterSearchableList(const QList<EKycSearchableListModel> &items,
                                                    const QString &query);

} // namespace ekyc
