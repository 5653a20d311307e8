/*
 * Holds the state behind the step-four screens, checks what the customer entered and sends it to
 * the backend. The screens read map copies of the forms and lead data, write single fields back
 * through key-based setters and redraw on `changed`. The loads fill the forms first; a submission
 * then validates, copies the form into a request, waits for the answer and pushes the next screen
 * when the status is "SUCCESS". After a wait, a submission asks its RunningRequest whether the
 * holder and the screen still stand before it acts. The selections for card, virtual card and
 * delivery are kept beside the form, so a change to one side has to be matched on the other.
 */
#include "ekyc/step_four/ekyc_step_four_notifier.h"

#include "ekyc/apis/api_error.h"
#include "ekyc/apis/api_helper.h"
#include "ekyc/apis/step_four_api.h"
#include "ekyc/helpers/event_helper.h"
#include "ekyc/helpers/log.h"
#include "ekyc/helpers/toast_helper.h"
#include "ekyc/main/state_registry.h"
#include "ekyc/platform/dialog_service.h"
#include "ekyc/platform/navigator.h"
#include "ekyc/platform/services.h"
#include "ekyc/step_four/ekyc_debounced_call.h"
#include "ekyc/step_four/fee_text.h"
#include "ekyc/step_four/json_variant.h"

#include <QPointer>
#include <QRegularExpression>

#include <exception>
#include <iterator>

namespace ekyc {
namespace {

const QString formIncomplete = QStringLiteral("Vui lòng nhập đầy đủ thông tin");
const QString checkEntries = QStringLiteral("Vui lòng kiểm tra lại thông tin đã nhập");
const QString emailMissing = QStringLiteral("Vui lòng nhập địa chỉ email");
const QString emailInvalid = QStringLiteral("Địa chỉ email không hợp lệ");
const QString userNameMissing = QStringLiteral("Vui lòng nhập tên đăng nhập");
// The 6 and 50 in this text repeat the limits in the pattern of validateUsernameORIN(); change
// them together.
const QString userNameInvalid = QStringLiteral("Vui lòng nhập đúng định dạng và từ 6 đến 50 ký tự");
const QString cardAnswerMissing = QStringLiteral("Quý khách vui lòng lựa chọn mở thẻ hoặc không");
const QString virtualCardAnswerMissing =
    QStringLiteral("Quý khách vui lòng lựa chọn mở thẻ phi vật lý (Thẻ ảo) hoặc không");
const QString securityAnswerMissing = QStringLiteral("Vui lòng nhập câu trả lời");

// Kept out of the coroutines: g++ 12 rejects QStringLiteral in braced lists inside coroutines.
AlertDialog cardChoiceDialog()
{
    return {QString::fromLatin1(EKycStepFourNotifier::cardChoiceDialogKey),
            QStringLiteral("Thông báo"),
            {QStringLiteral("Vui lòng chọn một loại thẻ")},
            {QStringLiteral("Đồng ý")}};
}

// A function of its own because registerOTPFinalStepTask() is a coroutine, where this braced list
// of literals would meet the compiler limit described above.
QVariantMap finalOtpArguments()
{
    return {{QStringLiteral("otpType"), QStringLiteral("OTP_STEP_FOUR")},
            {QStringLiteral("leadCode"), QStringLiteral("LEAD-01")}};
}

// Sends one answer under two event names. submitFourPointTwoTask() calls it before the request
// starts, so the events record what the customer chose, not what the backend accepted.
void reportServices(EventHelper &events, bool withCard)
{
    const QString answer = withCard ? QStringLiteral("Yes") : QStringLiteral("No");
    events.registerEvent(QStringLiteral("REGISTER_eKYC_VAS"), QStringLiteral("card_active"),
                         answer);
    events.registerEvent(QStringLiteral("REGISTER_eKYC_VAS_INSIDER"), QStringLiteral("IDC_issue"),
                         answer);
}

/// Runs an API call to its end: its result, or nothing (logged) when it failed outright;
/// `untoldFailure` is set when that failure has not been shown to the customer yet.
template <typename T>
QCoro::Task<std::optional<T>> attempt(QCoro::Task<T> call, const char *what, bool &untoldFailure)
{
    // `call` is taken by value, so this coroutine's frame owns the running task. `untoldFailure`
    // is a reference that may be written after a suspension: the caller has to keep the variable
    // alive until the await ends, as the submissions do with a local in their own frame.
    try {
        co_return co_await std::move(call);
    } catch (const std::exception &error) {
        Log(QStringLiteral("step four: %1 failed: %2")
                .arg(QLatin1String(what), QString::fromUtf8(error.what())));
        untoldFailure = untold(error);
    } catch (...) {
        Log(QStringLiteral("step four: %1 failed").arg(QLatin1String(what)));
        // An exception outside std::exception cannot be passed to untold(), so it counts as not
        // yet shown and the caller raises the generic message.
        untoldFailure = true;
    }
    co_return std::nullopt;
}

template <typename T> QVariantList mapped(const QList<T> &items)
{
    QVariantList list;
    list.reserve(items.size());
    for (const T &item : items)
        list.append(item.toMap());
    return list;
}

// Drop-down entries reach QML under "id", "label" and "value", while the choice buttons that go
// through mapped() use "index", "name" and "tag". A delegate written for one kind does not read
// the other.
QVariantList dropDownItems(const QList<EKycDropDownButtonModel> &items)
{
    QVariantList list;
    for (const EKycDropDownButtonModel &item : items)
        list.append(QVariantMap{{QStringLiteral("id"), item.id},
                                {QStringLiteral("label"), item.label},
                                {QStringLiteral("value"), item.value}});
    return list;
}

// Hands `stored` through unchanged and logs a refusal. The setters pass false both when there is
// no form yet and when setRecordField() did not store the value, so the log line covers the two
// cases alike.
bool editField(const char *form, bool stored, const QString &key)
{
    if (!stored)
        Log(QStringLiteral("step four: %1 field %2 not stored").arg(QLatin1String(form), key));
    return stored;
}

} // namespace

EKycStepFourNotifier::EKycStepFourNotifier(const Services &services, StateRegistry &registry,
                                           QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_registry(registry)
    , m_requests(services.navigator,
                 {SubmitFourPointOne, SubmitFourPointTwo, RegisterOtp, LeadInfo41, LeadInfo42})
{
    // The tracker's signal is passed on as this holder's own, so the start and end of a request
    // reach the screens without an extra emit in the coroutines.
    connect(&m_requests, &RequestTracker::changed, this, &EKycStepFourNotifier::changed);
}

// Builds a new map on each call, empty until a load has created the form. Changing the map in QML
// leaves the form as it was; edits go through setFourPointOneField().
QVariantMap EKycStepFourNotifier::fourPointOneRequestModelForQml() const
{
    return m_fourPointOneRequestModel
               ? jsonToVariant(m_fourPointOneRequestModel->toJsonObject()).toMap()
               : QVariantMap();
}

QVariantMap EKycStepFourNotifier::fourPointTwoRequestModelForQml() const
{
    return m_fourPointTwoRequestModel
               ? jsonToVariant(m_fourPointTwoRequestModel->toJsonObject()).toMap()
               : QVariantMap();
}

QVariantMap EKycStepFourNotifier::leadInfoResponseModelForQml() const
{
    return m_leadInfoResponseModel ? jsonToVariant(m_leadInfoResponseModel->toJson()).toMap()
                                   : QVariantMap();
}

// A copy like the form maps. Edits to the 4.1 lead data go through setLeadInfo41Field(), and they
// matter: the submission takes the permanent street address from there, not from the form.
QVariantMap EKycStepFourNotifier::leadInfoResponseModel41ForQml() const
{
    return m_leadInfoResponseModel41 ? jsonToVariant(m_leadInfoResponseModel41->toJson()).toMap()
                                     : QVariantMap();
}

// The tag "0" is the code submitFourPointOneTask() compares the form's gender with when it reports
// "Male"; a different code is reported as "Female".
QList<EKycCheckedButtonModel> EKycStepFourNotifier::genderButtons()
{
    // The trailing blanks of "Nam" are part of the label as the screen shows it.
    return {{0, QStringLiteral("Nam   "), QStringLiteral("0")},
            {1, QStringLiteral("Nữ"), QStringLiteral("1")}};
}

// "No" comes first here, while cardQuestionButtons() puts "yes" first. An index therefore has no
// common meaning across the two rows; the tag carries the boolean.
QList<EKycCheckedButtonModel> EKycStepFourNotifier::usCitizenButtons()
{
    return {{0, QStringLiteral("Không"), QStringLiteral("false")},
            {1, QStringLiteral("Có"), QStringLiteral("true")}};
}

QList<EKycDropDownButtonModel> EKycStepFourNotifier::usesItems()
{
    const QString labels[] = {QStringLiteral("Các mục đích khác phục vụ đời sống"),
                              QStringLiteral("Nhận lương"),
                              QStringLiteral("Thanh toán, chuyển tiền, kinh doanh trong nước"),
                              QStringLiteral("Thanh toán, chuyển tiền, kinh doanh\tquốc tế"),
                              QStringLiteral("Quản lý dòng tiền")};
    // Labels and codes are paired by position, and usesIndex() finds the lead's purpose by
    // position in the same code table. A label added without its code stops the build here instead
    // of shifting the pairs; a reordering of one side alone is not caught.
    static_assert(std::size(labels) == std::size(usesCodes));
    QList<EKycDropDownButtonModel> items;
    for (int i = 0; i < int(std::size(labels)); ++i)
        items.append({i, labels[i], QString::fromLatin1(usesCodes[i])});
    return items;
}

// The positions are the values of m_openPrimeCard and m_openVirtualCard: 0 is yes and 1 is no,
// with -1 for a question not answered yet. answerIndex() and validateFourPointTwo() rely on this
// order.
QList<EKycCheckedButtonModel> EKycStepFourNotifier::cardQuestionButtons()
{
    return {{0, QStringLiteral("Có"), QStringLiteral("true")},
            {1, QStringLiteral("Không"), QStringLiteral("false")}};
}

// The position is the value of m_receiveCardAt: 0 makes validateFourPointTwo() ask for the
// delivery address, 1 does not. applyLeadInfo42() sets it by the same rule.
QList<EKycCheckedButtonModel> EKycStepFourNotifier::deliveryButtons()
{
    return {{0, QStringLiteral("Tại địa chỉ hiện tại"), QStringLiteral("current_address")},
            {1, QStringLiteral("Tại chi nhánh"), QStringLiteral("branch")}};
}

// The first entry doubles as the default when the lead's stored question is not offered, so the
// list must not be empty and its order decides which code is then sent.
QList<EKycDropDownButtonModel> EKycStepFourNotifier::securityQuestions()
{
    return {{0, QStringLiteral("Họ và tên mẹ chủ thẻ"), QStringLiteral("SQM")},
            {1, QStringLiteral("Tên trường tiểu học của chủ thẻ"), QStringLiteral("SQS")}};
}

QVariantList EKycStepFourNotifier::cardQuestionButtonsForQml()
{
    return mapped(cardQuestionButtons());
}

QVariantList EKycStepFourNotifier::deliveryButtonsForQml()
{
    return mapped(deliveryButtons());
}

QVariantList EKycStepFourNotifier::securityQuestionsForQml()
{
    return dropDownItems(securityQuestions());
}

QVariantList EKycStepFourNotifier::genderButtonsForQml()
{
    return mapped(genderButtons());
}

QVariantList EKycStepFourNotifier::usCitizenButtonsForQml()
{
    return mapped(usCitizenButtons());
}

QVariantList EKycStepFourNotifier::usesItemsForQml()
{
    return dropDownItems(usesItems());
}

// Changes the selection only. The form's `isReceiveAtHome` is a separate field that is written
// through setFourPointTwoField(), and it is the form's value that the request carries.
void EKycStepFourNotifier::setReceiveCardAt(int place)
{
    m_receiveCardAt = place;
    emit changed();
}

// Validation reads this answer, but the submission and its events read the form's
// `isRegisterCard`. Whoever sets one has to set the other, or the checks run for a different
// choice than the one sent.
void EKycStepFourNotifier::setOpenPrimeCard(int answer)
{
    m_openPrimeCard = answer;
    emit changed();
}

void EKycStepFourNotifier::setOpenVirtualCard(int answer)
{
    m_openVirtualCard = answer;
    emit changed();
}

// Moves the drop-down's selection; the purpose code in the form's `uses` is not touched here.
void EKycStepFourNotifier::setSelectedUsesIndex(int index)
{
    m_selectedUsesIndex = index;
    emit changed();
}

// Sets the flag without the form's `isUseCurAddress`. checkUsePermantAddressAsCurrentAddress() is
// the method that moves both.
void EKycStepFourNotifier::setUsePermantAddressAsCurrentAddress(bool flag)
{
    m_usePermantAddressAsCurrentAddress = flag;
    emit changed();
}

void EKycStepFourNotifier::setShouldEnableUserNameRegisterOrin(bool flag)
{
    m_shouldEnableUserNameRegisterOrin = flag;
    emit changed();
}

void EKycStepFourNotifier::setCurrentFourPointOneAddressError(bool flag)
{
    m_currentFourPointOneAddressError = flag;
    emit changed();
}

void EKycStepFourNotifier::setResidentalFourPointOneAddressError(bool flag)
{
    m_residentalFourPointOneAddressError = flag;
    emit changed();
}

void EKycStepFourNotifier::setIsReceiveAtCurrentAddressAddressError(bool flag)
{
    m_isReceiveAtCurrentAddressAddressError = flag;
    emit changed();
}

// The setters from here on that take no argument only clear a mark. loadLeadInfo42Task() uses this
// one so that a message from an earlier showing does not stand while the lead loads.
void EKycStepFourNotifier::setErrEmail()
{
    m_errEmail.clear();
    emit changed();
}

void EKycStepFourNotifier::setErrCardRegister()
{
    m_errCardRegister.clear();
    emit changed();
}

void EKycStepFourNotifier::setErrorVirtualCard()
{
    m_errorVirtualCard.clear();
    emit changed();
}

void EKycStepFourNotifier::setErrorGender()
{
    m_errorGender = false;
    emit changed();
}

void EKycStepFourNotifier::setErrorReceiveCardBrannchCode()
{
    m_errorReceiveCardBrannchCode = false;
    emit changed();
}

void EKycStepFourNotifier::setIsReceiveAtCurrentAddressProvinceError()
{
    m_isReceiveAtCurrentAddressProvinceError = false;
    emit changed();
}

void EKycStepFourNotifier::setIsReceiveAtCurrentAddressDistrictError()
{
    m_isReceiveAtCurrentAddressDistrictError = false;
    emit changed();
}

void EKycStepFourNotifier::setIsReceiveAtCurrentAddressWardError()
{
    m_isReceiveAtCurrentAddressWardError = false;
    emit changed();
}

void EKycStepFourNotifier::setCurrentFourPointOneCityError()
{
    m_currentFourPointOneCityError = false;
    emit changed();
}

void EKycStepFourNotifier::setCurrentFourPointOneDistrictError()
{
    m_currentFourPointOneDistrictError = false;
    emit changed();
}

void EKycStepFourNotifier::setCurrentFourPointOneWardError()
{
    m_currentFourPointOneWardError = false;
    emit changed();
}

// Keeps the typed code without a notification and without a lookup; getDAO() reads it when it
// runs. The form's `daoCode` follows only at the end of that lookup, which is why the submission
// takes the code from here.
void EKycStepFourNotifier::setDaoNumber(const QString &code)
{
    m_daoNumber = code;
}

// The `&&` order matters: without a form the optional is not dereferenced, and the result is a
// logged false.
bool EKycStepFourNotifier::setFourPointOneField(const QString &key, const QVariant &value)
{
    return editField("4.1 form",
                     m_fourPointOneRequestModel &&
                         setRecordField(*m_fourPointOneRequestModel,
                                        FourPointOneRequestModel::fields(), key, value),
                     key);
}

bool EKycStepFourNotifier::setFourPointTwoField(const QString &key, const QVariant &value)
{
    return editField("4.2 form",
                     m_fourPointTwoRequestModel &&
                         setRecordField(*m_fourPointTwoRequestModel,
                                        FourPointTwoRequestModel::fields(), key, value),
                     key);
}

bool EKycStepFourNotifier::setLeadInfo41Field(const QString &key, const QVariant &value)
{
    return editField("4.1 lead data",
                     m_leadInfoResponseModel41 &&
                         setRecordField(m_leadInfoResponseModel41->data,
                                        LeadInfoResponseModel41::Data::fields(), key, value),
                     key);
}

// Stores a picked province, district or ward and empties the levels below it when the code is new.
// For "residential" and "District", the pick goes to "residentialDistrictCode" and
// "residentialDistrict"; depth is 1, so the loop starts at 2 and clears "residentialWardCode" and
// "residentialWard". A ward has nothing below it. Unknown names, or a call before the load, are
// logged and change nothing.
void EKycStepFourNotifier::setFourPointOneAddressPick(const QString &address, const QString &level,
                                                      const QString &code, const QString &name)
{
    static const QStringList levels = {QStringLiteral("Province"), QStringLiteral("District"),
                                       QStringLiteral("Ward")};
    const qsizetype depth = levels.indexOf(level);
    if (!m_fourPointOneRequestModel || !m_leadInfoResponseModel41 || depth < 0 ||
        (address != u"residential" && address != u"current")) {
        Log(QStringLiteral("step four: address pick %1 %2 not stored").arg(address, level));
        return;
    }
    const QString codeKey = address + level + QStringLiteral("Code");
    // Compared before the write below; afterwards the stored code would equal the new one and the
    // lower levels would never be cleared.
    const bool differs = fourPointOneRequestModelForQml().value(codeKey).toString() != code;
    setFourPointOneField(codeKey, code);
    setFourPointOneField(address + level, name);
    // The lead data takes the codes of a pick but not the names, here and in the loop below.
    setLeadInfo41Field(codeKey, code);
    // Picking the entry already stored keeps the district and ward chosen under it.
    if (!differs)
        return;
    for (qsizetype below = depth + 1; below < levels.size(); ++below) {
        setFourPointOneField(address + levels[below] + QStringLiteral("Code"), QString());
        setFourPointOneField(address + levels[below], QString());
        setLeadInfo41Field(address + levels[below] + QStringLiteral("Code"), QString());
    }
}

// The delivery counterpart of setFourPointOneAddressPick(), writing to the 4.2 form alone. A new
// "District" goes to "receiveAtHomeDistrictCode" and "receiveAtHomeDistrict" and clears
// "receiveAtHomeWardsCode" and "receiveAtHomeWards"; the same district again leaves the ward in
// place.
void EKycStepFourNotifier::setFourPointTwoDeliveryPick(const QString &level, const QString &code,
                                                       const QString &name)
{
    // The ward's keys are spelt "Wards".
    static const QStringList levels = {QStringLiteral("Province"), QStringLiteral("District"),
                                       QStringLiteral("Wards")};
    // Callers may say "Ward" for both address kinds; it is translated before the lookup, since
    // "Ward" itself is not in the list and would be refused.
    const QString key = level == u"Ward" ? QStringLiteral("Wards") : level;
    const qsizetype depth = levels.indexOf(key);
    if (!m_fourPointTwoRequestModel || depth < 0) {
        Log(QStringLiteral("step four: delivery pick %1 not stored").arg(level));
        return;
    }
    const QString prefix = QStringLiteral("receiveAtHome");
    const QString codeKey = prefix + key + QStringLiteral("Code");
    const bool differs = fourPointTwoRequestModelForQml().value(codeKey).toString() != code;
    setFourPointTwoField(codeKey, code);
    setFourPointTwoField(prefix + key, name);
    if (!differs)
        return;
    for (qsizetype below = depth + 1; below < levels.size(); ++below) {
        setFourPointTwoField(prefix + levels[below] + QStringLiteral("Code"), QString());
        setFourPointTwoField(prefix + levels[below], QString());
    }
}

QString EKycStepFourNotifier::baseUrl() const
{
    return ApiHelper(m_services).getUrl();
}

QString EKycStepFourNotifier::formatFee(const QString &amount, const QString &currency)
{
    return feeText(amount, currency);
}

// Makes a new object per call, owned by `screen`. m_debounceClock takes precedence when it is set;
// otherwise the interval runs on the module's clock.
QObject *EKycStepFourNotifier::createReferralDebouncer(QObject *screen)
{
    // Parented, so the script engine never collects it while the screen lives.
    return new EKycDebouncedCall(referralDebounceMs,
                                 m_debounceClock ? *m_debounceClock : m_services.clock, screen);
}

void EKycStepFourNotifier::showFailure()
{
    m_services.toasts.showError(ApiHelper::genericError.toString());
}

// True means the caller must not act on the answer. It is written first in the submissions'
// conditions, so a late answer is logged even when the call itself gave no result.
bool EKycStepFourNotifier::ignoredAfterLeaving(const RunningRequest &request, const char *what)
{
    if (request.current())
        return false;
    Log(QStringLiteral("step four: %1 answered after leaving its screen; ignored")
            .arg(QLatin1String(what)));
    return true;
}

// Flag and form field have to agree: validateFourPointOne() reads the form's `isUseCurAddress` to
// decide whether a current address is needed, while the submission reads the flag to decide
// whether to copy the permanent one.
void EKycStepFourNotifier::checkUsePermantAddressAsCurrentAddress()
{
    setUsePermantAddressAsCurrentAddress(!m_usePermantAddressAsCurrentAddress);
    if (m_fourPointOneRequestModel)
        m_fourPointOneRequestModel->isUseCurAddress = m_usePermantAddressAsCurrentAddress;
}

// Looks at the address codes, not the names, and reports a missing one through the result alone;
// only the gender gets its own mark. With `isUseCurAddress` set, empty current codes pass because
// the submission fills them from the permanent address. The caller shows the message.
bool EKycStepFourNotifier::validateFourPointOne()
{
    // Before the first load there is no form: it is checked as an empty one.
    const FourPointOneRequestModel form =
        m_fourPointOneRequestModel.value_or(FourPointOneRequestModel{});
    bool valid = true;
    if (form.gender.isEmpty()) {
        m_errorGender = true;
        emit changed();
        valid = false;
    }
    if (!form.isUseCurAddress &&
        (form.currentProvinceCode.isEmpty() || form.currentDistrictCode.isEmpty() ||
         form.currentWardCode.isEmpty()))
        valid = false;
    if (form.residentialProvinceCode.isEmpty() || form.residentialDistrictCode.isEmpty() ||
        form.residentialWardCode.isEmpty())
        valid = false;
    return valid;
}

void EKycStepFourNotifier::submitFourPointOne()
{
    // The returned task is dropped on purpose: a QCoro task starts at once and runs to its end
    // without its handle, so QML gets a plain call.
    submitFourPointOneTask();
}

QCoro::Task<> EKycStepFourNotifier::submitFourPointOneTask()
{
    if (!validateFourPointOne()) {
        m_services.toasts.showError(formIncomplete);
        co_return;
    }
    // Comes after the validation, so a press during a running request still marks missing entries,
    // but does not send the form twice.
    if (isLoading())
        co_return;

    // Built now: edits made while the request is in flight do not change it. A valid form
    // exists only after a load, which also stored the lead data.
    FourPointOneRequestModel request = *m_fourPointOneRequestModel;
    // Has to precede the copy below, which takes `currentAddress` from this value.
    request.residentialAddress = m_leadInfoResponseModel41->data.residentialAddress;
    if (m_usePermantAddressAsCurrentAddress) {
        request.currentProvince = request.residentialProvince;
        request.currentProvinceCode = request.residentialProvinceCode;
        request.currentDistrict = request.residentialDistrict;
        request.currentDistrictCode = request.residentialDistrictCode;
        request.currentWard = request.residentialWard;
        request.currentWardCode = request.residentialWardCode;
        request.currentAddress = request.residentialAddress;
    }

    // The backend stores the form: the screen is held until the answer leads on.
    RunningRequest submission = m_requests.start(SubmitFourPointOne, OnLeaving::HoldScreen);
    bool untoldFailure = false;
    // The temporary StepFourApi lives until this whole expression ends, which is after the awaited
    // answer. Splitting the call and the await into separate statements would destroy it while the
    // request is running.
    const std::optional<BaseResponseModel> result = co_await attempt(
        StepFourApi(m_services).submitFourPointOne(request), "4.1 submission", untoldFailure);
    // Asked before anything below touches a member, because the holder itself may be gone by the
    // time the answer arrives.
    if (submission.orphaned())
        co_return;
    if (untoldFailure && submission.current())
        showFailure();
    if (!ignoredAfterLeaving(submission, "4.1 submission") && result &&
        result->status == u"SUCCESS") {
        m_services.events.registerEvent(
            QStringLiteral("REGISTER_eKYC_INFORMATION_CONFIRM"), QStringLiteral("gender"),
            request.gender == u"0" ? QStringLiteral("Male") : QStringLiteral("Female"));
        m_services.navigator.pushScreen(QStringLiteral("EKycStepFourPointTwo"));
    }
}

// Sets or clears the message and returns nothing; without a form the address counts as missing.
// loadLeadInfo42Task() runs it after a successful load, so a lead without a usable address shows
// its message at once.
void EKycStepFourNotifier::validateEmail()
{
    const QString email =
        m_fourPointTwoRequestModel ? m_fourPointTwoRequestModel->email : QString();
    if (email.isEmpty())
        m_errEmail = emailMissing;
    else if (!isEmailValid(email))
        m_errEmail = emailInvalid;
    else
        m_errEmail.clear();
    emit changed();
}

bool EKycStepFourNotifier::isEmailValid(const QString &text)
{
    static const QRegularExpression rule(QRegularExpression::anchoredPattern(
        QStringLiteral(R"(^[a-z0-9_.-]{5,32}@[a-z0-9]{2,}(\.[a-z0-9]{2,4}){1,2}$)")));
    return rule.match(text).hasMatch();
}

// Sets the message and also returns the verdict, since validateFourPointTwo() needs it. Letters of
// both cases, digits and "@", "_", "." and "-" are accepted: "an.le01" passes with 7 characters,
// "an le01" fails on the blank.
bool EKycStepFourNotifier::validateUsernameORIN()
{
    static const QRegularExpression rule(
        QRegularExpression::anchoredPattern(QStringLiteral("^[a-zA-Z0-9@_.-]{6,50}$")));
    const QString name =
        m_fourPointTwoRequestModel ? m_fourPointTwoRequestModel->userNameRegisterOrin : QString();
    bool valid = false;
    if (name.isEmpty()) {
        m_errUserName = userNameMissing;
    } else if (name.size() >= 6 && rule.match(name).hasMatch()) {
        m_errUserName.clear();
        valid = true;
    } else {
        m_errUserName = userNameInvalid;
    }
    emit changed();
    return valid;
}

// Goes through the checks without stopping at the first failure, so the customer sees the marks
// together. Apart from the choice dialog, failures end in one common toast.
bool EKycStepFourNotifier::validateFourPointTwo()
{
    // Before the first load there is no form: it is checked as an empty one.
    const FourPointTwoRequestModel form =
        m_fourPointTwoRequestModel.value_or(FourPointTwoRequestModel{});
    bool valid = true;

    if (form.userNameRegisterOrin.isEmpty())
        m_errUserName = userNameMissing;

    if (form.email.isEmpty()) {
        m_errEmail = emailMissing;
        valid = false;
    } else if (!isEmailValid(form.email)) {
        m_errEmail = emailInvalid;
        valid = false;
    } else {
        m_errEmail.clear();
    }

    // With a single card there is nothing to choose, so an empty `cardRegister` is a failure only
    // when several were offered.
    if (form.isRegisterCard && m_cards.size() > 1 && form.cardRegister.isEmpty()) {
        // The dialog's task is not awaited: the checks below carry on and the method returns while
        // the dialog may still be open.
        showCardChoiceDialog();
        valid = false;
    }

    if (!validateUsernameORIN())
        valid = false;

    if (m_openPrimeCard == -1) {
        m_errCardRegister = cardAnswerMissing;
        valid = false;
    }

    // The virtual card, the security answer and the delivery address matter only after a "yes" to
    // the card; with "no" they may stay empty.
    if (m_openPrimeCard == 0) {
        if (m_openVirtualCard == -1) {
            m_errorVirtualCard = virtualCardAnswerMissing;
            valid = false;
        } else {
            m_errCardRegister.clear();
        }
        if (form.answerQuestion.isEmpty()) {
            m_errAnswerQuestion = securityAnswerMissing;
            valid = false;
        } else {
            m_errAnswerQuestion.clear();
        }
        if (m_receiveCardAt == 0) {
            // Raised here, lowered only by the screen once the value is given.
            const auto raise = [&valid](bool &flag, const QString &value) {
                if (value.isEmpty()) {
                    flag = true;
                    valid = false;
                }
            };
            raise(m_isReceiveAtCurrentAddressProvinceError, form.receiveAtHomeProvinceCode);
            raise(m_isReceiveAtCurrentAddressDistrictError, form.receiveAtHomeDistrictCode);
            raise(m_isReceiveAtCurrentAddressWardError, form.receiveAtHomeWardsCode);
            raise(m_isReceiveAtCurrentAddressAddressError, form.receiveAtHomeDetail);
        }
    }

    // The branch for transactions is needed in every case.
    m_errorReceiveCardBrannchCode = form.receiveCardBranchCode.isEmpty();
    if (m_errorReceiveCardBrannchCode)
        valid = false;

    // Sent once more after the last check, because the marks set directly above do not notify by
    // themselves.
    emit changed();
    if (!valid)
        m_services.toasts.showError(checkEntries);
    return valid;
}

QCoro::Task<> EKycStepFourNotifier::showCardChoiceDialog()
{
    co_await m_services.dialogs.alert(cardChoiceDialog());
}

void EKycStepFourNotifier::submitFourPointTwo()
{
    submitFourPointTwoTask();
}

QCoro::Task<> EKycStepFourNotifier::submitFourPointTwoTask()
{
    if (!validateFourPointTwo())
        co_return;
    if (isLoading())
        co_return;

    // Built now: edits made while the request is in flight do not change it. The e-mail the
    // customer typed travels in `emailRegisterOrin`; `email` is sent empty.
    FourPointTwoRequestModel request = *m_fourPointTwoRequestModel;
    // Taken from the typed code, so a press while the referral lookup is still running, or after
    // it failed, sends what the customer entered.
    request.daoCode = m_daoNumber;
    // Copied before the next line clears it; in the other order the address would be lost.
    request.emailRegisterOrin = request.email;
    request.email.clear();
    // Without a card, the details the customer or the lead filled in earlier are removed from the
    // copy, so they do not reach the backend. The branch fields stay, as a branch is required
    // either way. The form keeps its values, and they reappear if the customer changes the answer.
    if (!request.isRegisterCard) {
        request.isRegisterCardVirtual = false;
        request.cardRegister.clear();
        request.answerQuestion.clear();
        request.isReceiveAtHome = false;
        for (QString *value : {&request.receiveAtHomeDetail, &request.receiveAtHomeDistrict,
                               &request.receiveAtHomeDistrictCode, &request.receiveAtHomeProvince,
                               &request.receiveAtHomeProvinceCode, &request.receiveAtHomeWards,
                               &request.receiveAtHomeWardsCode})
            value->clear();
    }
    reportServices(m_services.events, request.isRegisterCard);

    // The backend stores the services chosen: the screen is held until the answer leads on.
    RunningRequest submission = m_requests.start(SubmitFourPointTwo, OnLeaving::HoldScreen);
    bool untoldFailure = false;
    const std::optional<BaseResponseModel> result = co_await attempt(
        StepFourApi(m_services).submitFourPointTwo(request), "4.2 submission", untoldFailure);
    if (submission.orphaned())
        co_return;
    if (untoldFailure && submission.current())
        showFailure();
    if (!ignoredAfterLeaving(submission, "4.2 submission") && result &&
        result->status == u"SUCCESS")
        m_services.navigator.pushScreen(QStringLiteral("EKycStepFourConfirm"));
}

void EKycStepFourNotifier::registerOTPFinalStep()
{
    registerOTPFinalStepTask();
}

QCoro::Task<> EKycStepFourNotifier::registerOTPFinalStepTask()
{
    // Uses the OTP request's own state, not isLoading(), to ignore a second press while one is
    // running.
    if (isLoadingRegisterOTP())
        co_return;
    RunningRequest request = m_requests.start(RegisterOtp);

    bool untoldFailure = false;
    const std::optional<StepOneResponseModel> result = co_await attempt(
        StepFourApi(m_services).registerOTPFinalStep(), "final OTP request", untoldFailure);
    if (request.orphaned())
        co_return;
    if (untoldFailure && request.current())
        showFailure();
    // Only a "SUCCESS" answered while the screen still stands stores the token and moves on. The
    // token is set before the push, so it is in place when the OTP screen opens.
    if (!ignoredAfterLeaving(request, "final OTP request") && result &&
        result->status == u"SUCCESS") {
        // The token the final confirmation sends.
        m_registry.get<EKycStepOneNotifier>().setSessionToConfirmed(
            result->data.sessionToConfirmed);
        m_services.navigator.pushScreen(QStringLiteral("EKycOtp"), finalOtpArguments());
    }
    // Its end notifies: "Xác nhận" can be pressed again on every outcome.
}

} // namespace ekyc
