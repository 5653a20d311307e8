/*
 * Builds searchable entries, converts them to and from maps, and tests them against a query.
 * Accents are stripped once, in fromRecord; the result travels in the map, so searching does not
 * repeat that work.
 */
#include "ekyc/step_four/components/choose_address/ekyc_searchable_list_model.h"

#include "ekyc/step_four/components/choose_address/vietnamese_accents.h"

namespace ekyc {

EKycSearchableListModel EKycSearchableListModel::fromRecord(const QString &code,
                                                            const QString &name)
{
    return {code, name, removeVietnameseAccents(name)};
}

QVariantMap EKycSearchableListModel::toMap() const
{
    return {{QStringLiteral("value"), value},
            {QStringLiteral("label"), label},
            {QStringLiteral("unaccentedLabel"), unaccentedLabel}};
}

EKycSearchableListModel EKycSearchableListModel::fromMap(const QVariantMap &map)
{
    // The unaccented label is not recomputed here: an entry without that key can be found only by
    // its label or code.
    return {map.value(QStringLiteral("value")).toString(),
            map.value(QStringLiteral("label")).toString(),
            map.value(QStringLiteral("unaccentedLabel")).toString()};
}

bool EKycSearchableListModel::matches(const QString &query) const
{
    const QString q = query.toLower();
    // The code matches by substring as well, so "1" finds both "01" and "10".
    return unaccentedLabel.toLower().contains(q) || label.toLower().contains(q) ||
           value.toLower().contains(q);
}

QList<EKycSearchableListModel> filterSearchableList(const QList<EKycSearchableListModel> &items,
                                                    const QString &query)
{
    QList<EKycSearchableListModel> found;
    for (const EKycSearchableListModel &item : items) {
        if (item.matches(query))
            found.append(item);
    }
    return found;
}

} // namespace ekyc
