#include "ekyc/platform/dialog_service.h"

#include "ekyc/platform/navigator.h"

namespace ekyc {
namespace {

// Kept out of the coroutine: g++ 12 rejects QStringLiteral in braced lists inside coroutines.
QVariantMap dialogProperties(const AlertDialog &dialog)
{
    return {{QStringLiteral("dialogKey"), dialog.key},
            {QStringLiteral("title"), dialog.title},
            {QStringLiteral("paragraphs"), dialog.paragraphs},
            {QStringLiteral("buttons"), dialog.buttons}};
}

QUrl dialogUrl()
{
    return QUrl(QStringLiteral("qrc:/EKyc/Main/EKycAlertDialog.qml"));
}

} // namespace

QCoro::Task<int> DialogService::alert(AlertDialog dialog)
{
    const QVariant result = co_await m_navigator.showPopup(dialogUrl(), dialogProperties(dialog));
    bool ok = false;
    const int index = result.toInt(&ok);
    co_return ok ? index : -1;
}

} // namespace ekyc
