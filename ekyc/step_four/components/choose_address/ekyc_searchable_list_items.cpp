/*
 * Carries list entries between QML and the list model as variant maps, rebuilding a model from
 * each map just long enough to test it against the query.
 */
#include "ekyc/step_four/components/choose_address/ekyc_searchable_list_items.h"

#include "ekyc/step_four/components/choose_address/ekyc_searchable_list_model.h"

namespace ekyc {

QVariantMap EKycSearchableListItems::item(const QString &code, const QString &name) const
{
    return EKycSearchableListModel::fromRecord(code, name).toMap();
}

QVariantList EKycSearchableListItems::filter(const QVariantList &items, const QString &query) const
{
    if (query.isEmpty())
        return items;
    QVariantList found;
    for (const QVariant &entry : items) {
        // The original map is appended, so keys the model doesn't know survive filtering.
        if (EKycSearchableListModel::fromMap(entry.toMap()).matches(query))
            found.append(entry);
    }
    return found;
}

} // namespace ekyc
