/*
 * Fills the rows of the fee schedule and opens the sheet that shows them. The two actions are
 * independent: opening the sheet does not fill the rows, so initLstFeeDetailModel has to run as
 * well or the list stays empty. QML reads the rows as maps through the lstFeeDetailModel property
 * and reads them again on changed.
 */
#include "ekyc/step_two/fee_modal/fee_detail_modal_notifier.h"

#include "ekyc/platform/navigator.h"
#include "ekyc/platform/services.h"

#include <QUrl>

namespace ekyc {

FeeDetailModalNotifier::FeeDetailModalNotifier(const Services &services, StateRegistry &,
                                               QObject *parent)
    : QObject(parent)
    , m_services(services)
{}

void FeeDetailModalNotifier::showFeeDetailModal()
{
    // Nobody waits for the sheet: it has no result.
    [](Navigator &navigator) -> QCoro::Task<> {
        // The navigator comes in as a parameter, not a capture: the coroutine keeps its
        // parameters, while captures would die with the temporary lambda once this statement ends.
        co_await navigator.showPopup(QUrl(QString::fromLatin1(sheetUrl)));
    }(m_services.navigator);
}

void FeeDetailModalNotifier::initLstFeeDetailModel()
{
    // The schedule's own order: the short numbers come last.
    m_lstFeeDetailModel = {
        {1, QString(), QStringLiteral("7-9 ký tự"), QStringLiteral("12-300 triệu"), QString(),
         QStringLiteral("Miễn phí số ngày sinh\n12121996\n2828282\n666555666")},
        {2, QString(), QStringLiteral("10- 12 ký tự"), QStringLiteral("0-180 triệu"), QString(),
         QStringLiteral("Miễn phí số điện thoại\n0908080866\n28282828282\n996666666688")},
        {3, QString(), QStringLiteral("13-15 ký tự"), QStringLiteral("0-120 triệu"), QString(),
         QStringLiteral("3333888333888\n66668888666888\n999999123456789")},
        {4, QString(), QStringLiteral("3- 6 ký tự"), QStringLiteral("50-300 tr"), QString(),
         QStringLiteral("668, 7779, 88688")},
    };
    emit changed();
}

QVariantList FeeDetailModalNotifier::lstFeeDetailModelForQml() const
{
    QVariantList list;
    for (const FeeDetailModel &row : m_lstFeeDetailModel)
        list.append(row.toMap());
    return list;
}

} // namespace ekyc
