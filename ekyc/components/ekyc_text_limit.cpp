/*
 * Forwards each edit from QML to limitedEdit, holding no state between edits.
 */
#include "ekyc/components/ekyc_text_limit.h"

#include "ekyc/components/character_limit.h"

namespace ekyc {

QString TextLimit::edit(const QString &before, const QString &after, int limit)
{
    return limitedEdit(before, after, limit);
}

} // namespace ekyc
