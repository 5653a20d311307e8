/*
 * Runs one list page at a time: open() starts a coroutine that pushes the page, waits for its
 * result and emits it as a map. The result may arrive as a JavaScript value or a plain variant,
 * and both are turned into a map first. An empty map counts as no choice.
 */
#include "ekyc/step_four/components/choose_address/ekyc_searchable_list_picker.h"

#include "ekyc/helpers/log.h"
#include "ekyc/platform/navigator.h"

#include <QJSValue>
#include <QPointer>
#include <QQmlEngine>

namespace ekyc {
namespace {

Navigator *navigatorOf(QObject *item)
{
    QQmlEngine *engine = qmlEngine(item);
    if (!engine)
        return nullptr;
    // A negative id means the type is not registered with QML.
    const int type = qmlTypeId("EKyc", 1, 0, "Navigator");
    return type < 0 ? nullptr : engine->singletonInstance<Navigator *>(type);
}

// Kept out of the coroutine: g++ 12 rejects QStringLiteral in braced lists inside coroutines.
QVariantMap listArguments(const QVariantList &items)
{
    return {{QStringLiteral("items"), items}};
}

} // namespace

void EKycSearchableListPicker::open(const QVariantList &items)
{
    if (m_isOpen)
        return;
    openTask(items);
}

QCoro::Task<> EKycSearchableListPicker::openTask(QVariantList items)
{
    Navigator *navigator = navigatorOf(this);
    if (!navigator) {
        Log(QStringLiteral("searchable list: no navigator to open it with"));
        co_return;
    }
    QPointer<EKycSearchableListPicker> self(this);
    // Set before the wait, so a second open() meanwhile returns at its check.
    m_isOpen = true;
    emit isOpenChanged();
    const QVariant result =
        co_await navigator->push(QString::fromLatin1(screenName), listArguments(items));
    // The picker may be destroyed during the wait; members are touched only after this check.
    if (!self)
        co_return;
    // Cleared before chosen is emitted, so a handler can open another list.
    m_isOpen = false;
    emit isOpenChanged();
    // The list's back arrow closes it without a result.
    const QVariantMap item = result.metaType() == QMetaType::fromType<QJSValue>()
                                 ? result.value<QJSValue>().toVariant().toMap()
                                 : result.toMap();
    if (!item.isEmpty())
        emit chosen(item);
}

} // namespace ekyc
