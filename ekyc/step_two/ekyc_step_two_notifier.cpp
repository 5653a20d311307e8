#include "ekyc/step_two/ekyc_step_two_notifier.h"

#include "ekyc/apis/api_error.h"
#include "ekyc/apis/api_helper.h"
#include "ekyc/apis/step_two_api.h"
#include "ekyc/helpers/event_helper.h"
#include "ekyc/helpers/log.h"
#include "ekyc/helpers/toast_helper.h"
#include "ekyc/main/state_registry.h"
#include "ekyc/platform/navigator.h"
#include "ekyc/platform/services.h"

#include <QLocale>

#include <QPointer>

#include <cmath>
#include <exception>

namespace ekyc {
namespace {

// Event texts and argument maps are built here, outside the coroutines: g++ 12 rejects
// QStringLiteral in braced lists inside a coroutine body.
const QString numberInputEvent = QStringLiteral("REGISTER_ESODEP_NUMBER_INPUT");
const QString numberInputAdjustEvent = QStringLiteral("REGISTER_ESODEP_NUMBER_INPUT_INS_ADJ");

QList<EventKeyValue> accountPairs(const QString &type, const QString &length)
{
    return {{QStringLiteral("account_type"), type}, {QStringLiteral("account_length"), length}};
}

// Sends two events for one action, with the same length but separate account types. A tail search
// in the second range reports "lucky_account" with 7-9, then "esodep" with 7-9.
void reportInput(EventHelper &events, const QString &type, const QString &adjustType,
                 const QString &length)
{
    events.registerEvents(numberInputEvent, accountPairs(type, length));
    events.registerEvents(numberInputAdjustEvent, accountPairs(adjustType, length));
}

const QList<EKycDropDownButtonModel> &standardRanges()
{
    // Each id equals its position in the list. searchByTail uses the selected id as an index and
    // tailNumberTypeForLength returns these ids, so reordering or inserting a range means changing
    // both.
    static const QList<EKycDropDownButtonModel> ranges{
        {0, QStringLiteral("3 đến 6 số"), QStringLiteral("3-6")},
        {1, QStringLiteral("7 đến 9 số"), QStringLiteral("7-9")},
        {2, QStringLiteral("10 đến 12 số"), QStringLiteral("10-12")},
        {3, QStringLiteral("13 đến 15 số"), QStringLiteral("13-15")},
    };
    return ranges;
}

// Length 3 gives "TK 3 - 4 ký tự", while length 7 gives "TK 7 ký tự".
QString buttonName(int length)
{
    // The shortest group also holds four-digit numbers.
    if (length == 3)
        return QStringLiteral("TK 3 - 4 ký tự");
    return QStringLiteral("TK %1 ký tự").arg(length);
}

/// The amount as a finite decimal number, if it is one.
std::optional<double> decimalAmount(const QString &amount)
{
    bool ok = false;
    const double value = amount.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

template <typename T> QVariantList mapped(const QList<T> &items)
{
    QVariantList list;
    list.reserve(items.size());
    for (const T &item : items)
        list.append(item.toMap());
    return list;
}

QVariantMap emptyLastStep()
{
    return {{QStringLiteral("lastStep"), QString()}};
}

} // namespace

EKycStepTwoNotifier::EKycStepTwoNotifier(const Services &services, StateRegistry &registry,
                                         QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_registry(registry)
    , m_requests(services.navigator, {Search, Select, Unselect})
{
    connect(&m_requests, &RequestTracker::changed, this, &EKycStepTwoNotifier::changed);
    connect(this, &EKycStepTwoNotifier::changed, this, &EKycStepTwoNotifier::showAccountRows);
}

void EKycStepTwoNotifier::showAccountRows()
{
    m_accountRows.show(m_accountList, getCurrentSelectedAccountLength());
}

const QList<EKycDropDownButtonModel> &EKycStepTwoNotifier::tailNumberTypes() const
{
    // The assertion stops debug builds when initTailNumberTypeDropDownButtonList has not run;
    // release builds fall back to the standard ranges.
    Q_ASSERT_X(m_tailNumberTypes, "EKycStepTwoNotifier",
               "length ranges read before the step-two screen set them up");
    return m_tailNumberTypes ? *m_tailNumberTypes : standardRanges();
}

QVariantList EKycStepTwoNotifier::tailNumberTypesForQml() const
{
    QVariantList list;
    for (const EKycDropDownButtonModel &range : tailNumberTypes())
        list.append(QVariantMap{{QStringLiteral("id"), range.id},
                                {QStringLiteral("label"), range.label},
                                {QStringLiteral("value"), range.value}});
    return list;
}

QVariantList EKycStepTwoNotifier::selectButtonModelsForQml() const
{
    return mapped(m_selectButtonModels);
}

void EKycStepTwoNotifier::setLastStep(const QString &step)
{
    m_lastStep = step;
    emit changed();
}

void EKycStepTwoNotifier::setSpecialNumberType(const QString &type)
{
    m_specialNumberType = type;
    emit changed();
}

void EKycStepTwoNotifier::setTailNumber(const QString &text)
{
    // Emits no signal, unlike the neighbouring setters; searchByTail reads the text when a search
    // starts.
    m_tailNumber = text;
}

void EKycStepTwoNotifier::setSelectedTailNumberType(int id)
{
    m_selectedTailNumberType = id;
    emit changed();
}

void EKycStepTwoNotifier::setSelectedEKycStepTwoSelectButtonIndex(int index)
{
    m_selectedEKycStepTwoSelectButtonIndex = index;
    emit changed();
}

void EKycStepTwoNotifier::setSelectingAccountNumber(const QString &accountNumber)
{
    m_selectingAccountNumber = accountNumber;
    emit changed();
}

void EKycStepTwoNotifier::initTailNumberTypeDropDownButtonList()
{
    m_tailNumberTypes = standardRanges();
}

// Gives the id of the range holding the length: 8 gives 1, 12 gives 2 and 15 gives 3. Lengths
// outside the three tested ranges, such as 5 or 20, give 0, the shortest range.
int EKycStepTwoNotifier::tailNumberTypeForLength(int length) const
{
    if (length >= 7 && length <= 9)
        return 1;
    if (length >= 10 && length <= 12)
        return 2;
    if (length >= 13 && length <= 15)
        return 3;
    return 0;
}

int EKycStepTwoNotifier::getCurrentSelectedAccountLength() const
{
    const int index = m_selectedEKycStepTwoSelectButtonIndex;
    // The selected index can be 0 while there are no buttons, for example after clearResults, so
    // it is checked before use. 0 then means that no length is selected.
    if (index < 0 || index >= m_selectButtonModels.size())
        return 0;
    bool ok = false;
    const int length = m_selectButtonModels.at(index).value.toInt(&ok);
    return ok ? length : 0;
}

// Does not notify; callers emit changed once they have finished their other updates.
void EKycStepTwoNotifier::clearResults()
{
    m_accountList = {};
    m_selectButtonModels = {};
}

void EKycStepTwoNotifier::clearSearchWhenSelectPhoneNumber()
{
    m_specialNumberType = QString::fromLatin1(phoneNumberType);
    m_tailNumber.clear();
    m_selectedTailNumberType = 0;
    clearResults();
    m_selectedEKycStepTwoSelectButtonIndex = 0;
    emit changed();
}

void EKycStepTwoNotifier::clearData()
{
    m_specialNumberType = QString::fromLatin1(phoneNumberType);
    m_tailNumber.clear();
    m_selectedTailNumberType = 0;
    clearResults();
    m_selectedEKycStepTwoSelectButtonIndex = 0;
    m_selectingAccountNumber.clear();
    showAccountRows();
}

QString EKycStepTwoNotifier::priceText(const QString &amount)
{
    const std::optional<double> value = decimalAmount(amount);
    if (!value)
        return amount;
    // The English locale groups with commas, which then become spaces: "1500000" turns into
    // "1,500,000" and ends as "1 500 000 VND". No decimals are kept, so "1234.6" becomes "1 235
    // VND". Text that is no number is returned unchanged above.
    QString text = QLocale(QLocale::English, QLocale::UnitedStates).toString(*value, 'f', 0);
    text.replace(u',', u' ').replace(u'.', u' ');
    return text + QStringLiteral(" VND");
}

bool EKycStepTwoNotifier::isPaidFee(const QString &fee)
{
    const std::optional<double> value = decimalAmount(fee);
    // Text that cannot be read, including an empty fee, counts as paid. "0" and "0.00" count as
    // free.
    return !value || *value != 0.0;
}

void EKycStepTwoNotifier::showFailure()
{
    m_services.toasts.showError(ApiHelper::genericError.toString());
}

bool EKycStepTwoNotifier::ignoredAfterLeaving(const RunningRequest &request)
{
    if (request.current())
        return false;
    Log(QStringLiteral("step two: answered after leaving the step-two screen; ignored"));
    return true;
}

void EKycStepTwoNotifier::searchSpecialAccount()
{
    // The returned task is dropped because the coroutine catches its own exceptions and reports
    // the outcome through properties and toasts.
    searchSpecialAccountTask();
}

QCoro::Task<> EKycStepTwoNotifier::searchSpecialAccountTask()
{
    if (isLoading())
        co_return;
    // The phone-number way books that number at once, so the screen is held until the answer.
    const bool booksPhone = m_specialNumberType == QLatin1String(phoneNumberType);
    RunningRequest request =
        m_requests.start(Search, booksPhone ? OnLeaving::HoldScreen : OnLeaving::DropAnswer);
    bool failed = false;
    try {
        if (booksPhone)
            co_await choosePhoneNumber(request);
        else
            co_await searchByTail(request);
    } catch (const std::exception &error) {
        Log(QString::fromUtf8(error.what()));
        failed = untold(error);
    } catch (...) {
        Log(QStringLiteral("step two: search failed"));
        failed = true;
    }
    if (failed && request.current())
        showFailure();
}

QCoro::Task<> EKycStepTwoNotifier::choosePhoneNumber(const RunningRequest &request)
{
    clearResults();
    emit changed();
    const QString phone = m_registry.get<EKycStepOneNotifier>().phoneNumber();
    const SelectAccountResponseModel result =
        co_await StepTwoApi(m_services).selectSpecialAccount(phone, true);
    if (request.orphaned() || ignoredAfterLeaving(request) || result.status != u"SUCCESS")
        co_return;
    reportInput(m_services.events, QStringLiteral("lucky_account"), QStringLiteral("Phonenumber"),
                QStringLiteral("10"));
    navigateStep();
}

QCoro::Task<> EKycStepTwoNotifier::searchByTail(const RunningRequest &request)
{
    clearResults();
    emit changed();
    const QList<EKycDropDownButtonModel> &ranges = tailNumberTypes();
    SearchSpecialAccountRequestModel search;
    if (m_selectedTailNumberType >= 0 && m_selectedTailNumberType < ranges.size())
        search.range = ranges.at(m_selectedTailNumberType).value;
    search.suffix = m_tailNumber;
    search.isPhone = false;
    const SearchSpecialAccountResponseModel result =
        co_await StepTwoApi(m_services).searchSpecialAccount(search);
    if (request.orphaned() || ignoredAfterLeaving(request))
        co_return;
    if (result.status == u"SUCCESS") {
        reportInput(m_services.events, QStringLiteral("lucky_account"), QStringLiteral("esodep"),
                    search.range);
        showResults(result);
    }
    emit changed();
}

// Flattens the groups by rising length into one row list and adds a button for each group that has
// numbers. With two numbers of length 3 and one of length 7, the table gets three rows and the
// buttons get ids 0 and 1 with values "3" and "7". Button ids therefore match list positions,
// which getCurrentSelectedAccountLength relies on. The caller notifies.
void EKycStepTwoNotifier::showResults(const SearchSpecialAccountResponseModel &result)
{
    using Data = SearchSpecialAccountResponseModel::Data;
    QList<EKycAccountListModel> accounts;
    QList<EKycStepTwoSelectButtonModel> buttons;
    for (int length = Data::shortestLength; length <= Data::longestLength; ++length) {
        const auto &group = result.data.group(length);
        if (group.isEmpty())
            continue;
        // Every row gets index 0. The online fee becomes the fee shown and the offline fee goes to
        // feeOrigional; the group's length is stored with the row.
        for (const auto &item : group)
            accounts.append({0, item.account, item.onlineFeeAmount, item.offlineFeeAmount, length});
        buttons.append({int(buttons.size()), buttonName(length), QString::number(length)});
    }
    m_accountList = std::move(accounts);
    m_selectButtonModels = std::move(buttons);
    if (!m_selectButtonModels.isEmpty())
        m_selectedEKycStepTwoSelectButtonIndex = 0;
}

void EKycStepTwoNotifier::selectSpecialAccount(const QVariantMap &model)
{
    // The map is converted here, so the task works on its own copy of the row while it waits.
    selectSpecialAccountTask(EKycAccountListModel::fromMap(model));
}

QCoro::Task<> EKycStepTwoNotifier::selectSpecialAccountTask(EKycAccountListModel model)
{
    if (m_requests.isRunning(Select))
        co_return;
    m_selectingAccountNumber = model.accountNumber;
    // Booking a number commits it to the lead: the screen is held until the answer.
    RunningRequest request = m_requests.start(Select, OnLeaving::HoldScreen);
    bool tell = false;
    try {
        const bool isPhone = m_specialNumberType == QLatin1String(phoneNumberType);
        const SelectAccountResponseModel result =
            co_await StepTwoApi(m_services).selectSpecialAccount(model.accountNumber, isPhone);
        if (request.orphaned() || ignoredAfterLeaving(request))
            co_return;
        if (result.status == u"SUCCESS") {
            m_services.events.registerEvent(QStringLiteral("REGISTER_ESODEP_CHOOSE_ACCOUNT"),
                                            QStringLiteral("luckyaccount_paid"),
                                            isPaidFee(model.fee) ? QStringLiteral("yes")
                                                                 : QStringLiteral("no"));
            navigateStep();
        }
    } catch (const std::exception &error) {
        Log(QString::fromUtf8(error.what()));
        tell = untold(error);
    } catch (...) {
        Log(QStringLiteral("step two: booking failed"));
        tell = true;
    }
    // A request that failed outright frees the rows again (its end), so the customer can retry.
    if (tell && request.current())
        showFailure();
}

void EKycStepTwoNotifier::uselectedSpecialAccount()
{
    uselectedSpecialAccountTask();
}

QCoro::Task<> EKycStepTwoNotifier::uselectedSpecialAccountTask()
{
    if (isLoadingUnselectedAccount())
        co_return;
    // Declining gives the lead an ordinary number on the server: held until the answer.
    RunningRequest request = m_requests.start(Unselect, OnLeaving::HoldScreen);
    bool tell = false;
    try {
        const StepTwoUnSelectSpecialAccountResponseModal result =
            co_await StepTwoApi(m_services).uselectedSpecialAccount();
        if (request.orphaned() || ignoredAfterLeaving(request))
            co_return;
        // Ended before leading on: the link comes back at once on the screen left below.
        request.finish();
        if (result.status == u"SUCCESS") {
            reportInput(m_services.events, QStringLiteral("normal_account"),
                        QStringLiteral("normal_account"), QString());
            navigateStep();
        }
    } catch (const std::exception &error) {
        Log(QString::fromUtf8(error.what()));
        tell = untold(error);
    } catch (...) {
        Log(QStringLiteral("step two: declining failed"));
        tell = true;
    }
    if (tell && request.current())
        showFailure();
}

void EKycStepTwoNotifier::navigateStep()
{
    clearData();
    // The step-two screen stays below the next one: show it cleared for when the customer
    // comes back to it.
    emit changed();

    // Read after clearData, which leaves the last step alone.
    const QString step = m_lastStep;
    QString next;
    QVariantMap arguments;
    // The last step picks the screen: empty text, "2-1" and "3-0" lead to step three, "3-3" to
    // EKycStepFourPointOne and "4-1" to EKycStepFourPointTwo. Anything starting with 1 opens step
    // two again, with an empty last step in its arguments. The order matters little except that
    // the empty text is tested first.
    if (step.isEmpty()) {
        next = QStringLiteral("EKycStepThree");
    } else if (step.startsWith(u'1')) {
        next = QStringLiteral("EKycStepTwo");
        arguments = emptyLastStep();
    } else if (step.startsWith(u'2') || step == u"3-0" || step == u"3-1" || step == u"3-2") {
        next = QStringLiteral("EKycStepThree");
    } else if (step == u"3-3") {
        next = QStringLiteral("EKycStepFourPointOne");
    } else if (step == u"4-1" || step == u"4-2") {
        next = QStringLiteral("EKycStepFourPointTwo");
    } else {
        // Values such as "3-4" or "4-3" end here: the customer stays on the current screen, whose
        // data has already been cleared.
        Log(QStringLiteral("step two: no screen follows last step ") + step);
        return;
    }
    m_services.navigator.pushScreen(next, arguments);
}

} // namespace ekyc
