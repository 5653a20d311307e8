/*
 * Takes the typed phone and identity-card numbers, checks their form, registers them with the
 * backend and opens the next page by the result code. onSubmit starts onSubmitTask, which goes on
 * to callStepOne only when both checks pass; a LEAD-02 answer passes through askToChangePhone,
 * which can run callStepOne once more with the new number. The tracker's Register request serves
 * as the loading state and keeps a second registration from starting meanwhile. The cameras, the
 * response and the session sit in optionals, and their getters assert that a value was set first.
 */
#include "ekyc/step_one/ekyc_step_one_notifier.h"

#include "ekyc/apis/api_error.h"
#include "ekyc/apis/api_helper.h"
#include "ekyc/apis/step_one_api.h"
#include "ekyc/helpers/app_data.h"
#include "ekyc/helpers/event_helper.h"
#include "ekyc/helpers/log.h"
#include "ekyc/helpers/toast_helper.h"
#include "ekyc/platform/dialog_service.h"
#include "ekyc/platform/navigator.h"
#include "ekyc/platform/services.h"

#include <QPointer>
#include <QRegularExpression>

#include <exception>

namespace ekyc {
namespace {

// Kept out of the coroutines: g++ 12 rejects QStringLiteral in braced lists inside coroutines.
QVariantMap otpArguments(const QString &leadCode)
{
    return {{QStringLiteral("otpType"), QStringLiteral("OTP_STEP_ONE")},
            {QStringLiteral("leadCode"), leadCode}};
}

QVariantMap stepTwoArguments()
{
    return {{QStringLiteral("lastStep"), QString()}};
}

AlertDialog lead02Dialog(const QString &phoneDB)
{
    // The paragraph is drawn as rich text, so the backend's number is escaped.
    return {QString::fromLatin1(EKycStepOneNotifier::lead02DialogKey),
            QStringLiteral("Thông báo"),
            {QStringLiteral("Quý khách đã có bản ghi trước đó với số điện thoại ") +
             phoneDB.toHtmlEscaped() +
             QStringLiteral(", quý khách có chắc muốn thay đổi số điện thoại không?")},
            {QStringLiteral("Sử dụng SĐT mới"), QStringLiteral("Tiếp tục sử dụng SĐT cũ")}};
}

// Position of the new-number button in lead02Dialog's button list; the two must change together.
constexpr int useNewPhoneButton = 0;

} // namespace

EKycStepOneNotifier::EKycStepOneNotifier(const Services &services, StateRegistry &, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_requests(services.navigator, {Register})
{
    // isLoading is read from the tracker, so the tracker's signal is passed on for QML bindings to
    // read it again.
    connect(&m_requests, &RequestTracker::changed, this, &EKycStepOneNotifier::changed);
}

void EKycStepOneNotifier::setPhoneNumber(const QString &text)
{
    // Over-long text is dropped and the stored number stays: with 0912345678 held, an eleventh
    // digit changes nothing.
    if (text.size() >= 11)
        return;
    m_phoneNumber = text;
    // Reaching ten characters clears the error by length alone; 1234567890 clears it too, and
    // validatePhoneNumber or a submit sets it again.
    if (text.size() == 10) {
        m_phoneNumberError.clear();
        emit changed();
    }
}

// Only ever sets the error; clearing it is left to setPhoneNumber.
void EKycStepOneNotifier::validatePhoneNumber()
{
    if (isValidPhoneNumber(m_phoneNumber))
        return;
    m_phoneNumberError = QString::fromUtf8(phoneFormatError);
    emit changed();
}

void EKycStepOneNotifier::setIdNumber(const QString &text)
{
    m_idNumberError.clear();
    if (text.size() > 12)
        return;
    m_idNumber = text;
    if (text.size() == 12)
        emit changed();
}

void EKycStepOneNotifier::setPartnerCode(const QString &text)
{
    m_partnerCode = text;
}

void EKycStepOneNotifier::setCameras(const QVariantList &cameras)
{
    setCameras(camerasFromVariant(cameras));
}

void EKycStepOneNotifier::setCameras(QList<CameraDescription> cameras)
{
    m_cameras = std::move(cameras);
}

bool EKycStepOneNotifier::isLoading() const
{
    return m_requests.isRunning(Register);
}

void EKycStepOneNotifier::setStepOneResponseModel(StepOneResponseModel model)
{
    m_stepOneResponseModel = std::move(model);
    emit changed();
}

void EKycStepOneNotifier::setSessionToConfirmed(const QString &text)
{
    m_sessionToConfirmed = text;
    emit changed();
}

const QList<CameraDescription> &EKycStepOneNotifier::cameras() const
{
    Q_ASSERT_X(m_cameras, "EKycStepOneNotifier",
               "cameras read before the step-one screen set them");
    // Q_ASSERT_X is compiled out of release builds, where an unset value gives this empty list. It
    // is static because the getter returns a reference.
    static const QList<CameraDescription> none;
    return m_cameras ? *m_cameras : none;
}

const StepOneResponseModel &EKycStepOneNotifier::stepOneResponseModel() const
{
    Q_ASSERT_X(m_stepOneResponseModel, "EKycStepOneNotifier",
               "registration result read before a registration led on");
    static const StepOneResponseModel none;
    return m_stepOneResponseModel ? *m_stepOneResponseModel : none;
}

const QString &EKycStepOneNotifier::sessionToConfirmed() const
{
    Q_ASSERT_X(m_sessionToConfirmed, "EKycStepOneNotifier",
               "OTP session read before a registration led on");
    static const QString none;
    return m_sessionToConfirmed ? *m_sessionToConfirmed : none;
}

bool EKycStepOneNotifier::isValidPhoneNumber(const QString &text)
{
    static const QRegularExpression rule(QStringLiteral("^[0]{1,1}[1-9]{1,1}[0-9]{8,8}$"));
    // The length test is not redundant: in a Perl-style pattern $ also matches before a final
    // newline, so ten digits plus a newline would pass the pattern alone. 0912345678 is accepted,
    // 0012345678 fails on its second digit.
    return text.size() == 10 && rule.match(text).hasMatch();
}

bool EKycStepOneNotifier::isValidIdNumber(const QString &text)
{
    return text.size() == 9 || text.size() == 12;
}

void EKycStepOneNotifier::onSubmit()
{
    onSubmitTask();
}

QCoro::Task<> EKycStepOneNotifier::onSubmitTask()
{
    // A bad phone number ends the attempt here, so the ID error is not set in the same press.
    if (!isValidPhoneNumber(m_phoneNumber)) {
        m_phoneNumberError = QString::fromUtf8(phoneFormatError);
        emit changed();
        co_return;
    }
    if (!isValidIdNumber(m_idNumber)) {
        m_idNumberError = QString::fromUtf8(idFormatError);
        emit changed();
        co_return;
    }
    co_await callStepOne(false);
}

QCoro::Task<> EKycStepOneNotifier::callStepOne(bool isChangePhone)
{
    if (isLoading())
        co_return;
    // Step one is the first page: the only way off it ends the module, so the answer is taken
    // as long as the module runs.
    RunningRequest request = m_requests.start(Register);
    // Carries the LEAD-02 number out of the try block, so that the dialog opens only after the
    // request has finished.
    std::optional<QString> askAbout;
    bool failed = false;
    try {
        StepOneApi api(m_services);
        // Two plain statements: g++ 12 miscompiles co_await inside a conditional expression.
        StepOneResponseModel result;
        if (isChangePhone)
            result = co_await api.stepOneSubmitChangePhoneNumber(m_phoneNumber, m_idNumber,
                                                                 m_partnerCode);
        else
            result = co_await api.stepOneSubmit(m_phoneNumber, m_idNumber, m_partnerCode);
        // Control may return here long after the call was sent, so this is asked before any member
        // is touched.
        if (request.orphaned())
            co_return;
        if (result.status == u"SUCCESS") {
            // Counted for every SUCCESS status, LEAD-02 included, before the code is looked at.
            m_services.events.registerEventOnly(QStringLiteral("REGISTER_eKYC_ACCOUNT_INPUT"));
            if (result.code == u"LEAD-09" || result.code == u"LEAD-01") {
                // Response and session are stored before the push, because their getters assert
                // when a screen reads them unset.
                setStepOneResponseModel(result);
                m_sessionToConfirmed = result.data.sessionToConfirmed;
                m_services.navigator.pushScreen(QStringLiteral("EKycOtp"),
                                                otpArguments(result.code));
            } else if (result.code == u"LEAD-02") {
                askAbout = result.data.phoneDB;
            } else if (!result.data.jwt.isEmpty()) {
                setStepOneResponseModel(result);
                m_sessionToConfirmed = result.data.sessionToConfirmed;
                m_services.data.setValue(result.data.jwt);
                m_services.navigator.pushScreen(QStringLiteral("EKycStepTwo"), stepTwoArguments());
            }
        } else {
            m_services.toasts.showError(result.message);
        }
    } catch (const std::exception &error) {
        Log(QString::fromUtf8(error.what()));
        failed = untold(error);
    } catch (...) {
        Log(QStringLiteral("step one: registration failed"));
        failed = true;
    }
    if (request.orphaned())
        co_return;
    // Must come before the question: callStepOne returns at once while Register is running, so a
    // confirmed new number would otherwise never be sent.
    request.finish();
    if (failed)
        m_services.toasts.showError(ApiHelper::genericError.toString());
    // The question is asked once the button is idle again: the customer may also keep the old
    // number and correct the field.
    if (askAbout)
        co_await askToChangePhone(*askAbout);
}

QCoro::Task<> EKycStepOneNotifier::askToChangePhone(QString phoneDB)
{
    // The notifier may be destroyed while the dialog is open, so it is checked before the member
    // call below.
    QPointer<EKycStepOneNotifier> self(this);
    const int pressed = co_await m_services.dialogs.alert(lead02Dialog(phoneDB));
    // Any other result leaves the typed number and the page as they are. If the second call
    // answers LEAD-02 again, the question is asked again.
    if (self && pressed == useNewPhoneButton)
        co_await callStepOne(true);
}

} // namespace ekyc
