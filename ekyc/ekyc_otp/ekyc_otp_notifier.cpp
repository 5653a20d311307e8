/*
 * Keeps the typed code and the attempt counters for both OTP screens. Digits enter one at a time
 * or as the whole text of the boxes, and both paths end in the same stored code, which the
 * confirmation tasks send. A refused code or a resend request raises its counter, and passing the
 * limit shows a toast. Changes reach QML through the single changed signal, which also forwards
 * those of the request tracker and the step-one holder.
 */
#include "ekyc/ekyc_otp/ekyc_otp_notifier.h"

#include "ekyc/helpers/log.h"
#include "ekyc/helpers/toast_helper.h"
#include "ekyc/main/state_registry.h"
#include "ekyc/platform/build_settings.h"
#include "ekyc/platform/navigator.h"
#include "ekyc/platform/services.h"
#include "ekyc/platform/url_launcher.h"
#include "ekyc/step_one/ekyc_step_one_notifier.h"

#include <QUrl>

namespace ekyc {

EKycOTPNotifier::EKycOTPNotifier(const Services &services, StateRegistry &registry, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_requests(services.navigator, {Confirm})
    , m_stepOne(registry.get<EKycStepOneNotifier>())
{
    // isLoading is computed from the tracker and has no signal of its own, so without this forward
    // a bound button would keep its old loading state.
    connect(&m_requests, &RequestTracker::changed, this, &EKycOTPNotifier::changed);
    // The screen shows the step-one holder's phone number through this holder, so a new
    // registration result must reach it too.
    connect(&m_stepOne, &EKycStepOneNotifier::changed, this, &EKycOTPNotifier::changed);
}

QString EKycOTPNotifier::phoneT24() const
{
    return m_stepOne.stepOneResponseModel().data.phoneT24;
}

// Expects one character per call. With five digits stored, the next makes six and sets the
// completion flag; a seventh is dropped, though changed is still emitted.
void EKycOTPNotifier::setOtp(const QString &digit)
{
    if (m_otp.size() < otpLength)
        m_otp += digit;
    if (m_otp.size() == otpLength)
        m_isOtpComplete = true;
    if (m_otp.size() == 1)
        m_firstDigit = digit;
    emit changed();
}

void EKycOTPNotifier::subStractOtp()
{
    m_isOtpComplete = false;
    m_otp.chop(1);
    emit changed();
}

void EKycOTPNotifier::setOtpFromBoxes(const QString &code)
{
    const QString shown = code.left(otpLength);
    qsizetype kept = 0;
    // Finds the common prefix, so only the differing tail is rebuilt. With "123456" stored and
    // "123956" shown, kept is 3: the code is cut to "123", then "956" is appended.
    while (kept < m_otp.size() && kept < shown.size() && m_otp.at(kept) == shown.at(kept))
        ++kept;
    // Boxes that report the same code again cause no signal, so bindings are not run for nothing.
    if (kept == m_otp.size() && kept == shown.size())
        return;
    if (kept < m_otp.size()) {
        m_isOtpComplete = false;
        m_otp.truncate(kept);
    }
    for (qsizetype i = kept; i < shown.size(); ++i) {
        m_otp += shown.at(i);
        // Length one is reached here only when kept was 0, so the first digit is replaced only if
        // the first box changed.
        if (m_otp.size() == 1)
            m_firstDigit = m_otp;
    }
    if (m_otp.size() == otpLength)
        m_isOtpComplete = true;
    emit changed();
}

void EKycOTPNotifier::clearOtp()
{
    m_otp.clear();
    m_firstDigit.clear();
    emit changed();
}

// The counters are reset before clearOtp so that its one changed signal covers them too.
void EKycOTPNotifier::clearData()
{
    m_wrongOtpCount = 0;
    m_resendOtpCount = 0;
    clearOtp();
}

// Calls one to three return true and the fourth returns false. The count is not restarted here, so
// later calls are refused as well until clearData.
bool EKycOTPNotifier::increaseResendOtpCount()
{
    ++m_resendOtpCount;
    const bool allowed = m_resendOtpCount <= maxAttempts;
    if (!allowed)
        m_services.toasts.showError(QString::fromUtf8(tooManyAttempts));
    emit changed();
    return allowed;
}

void EKycOTPNotifier::increaseWrongOtpCount()
{
    ++m_wrongOtpCount;
    if (m_wrongOtpCount > maxAttempts) {
        // Restarted before the page closes, so a customer who comes back has the full number of
        // attempts again.
        m_wrongOtpCount = 0;
        m_services.toasts.showError(QString::fromUtf8(tooManyAttempts));
        // The page, not the top route: the toast just raised (and the transport's refusal
        // toast) sit above it.
        m_services.navigator.popPage();
    }
    emit changed();
}

void EKycOTPNotifier::stepOneConfirmOTP()
{
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    stepOneConfirmOTPTask();
}

void EKycOTPNotifier::stepFourConfirmOTP()
{
    Log(QStringLiteral("Step four confirm OTP"));
    stepFourConfirmOTPTask();
}

void EKycOTPNotifier::navigateLastStep(const QString &lastStep, const QString &type)
{
    Navigator &navigator = m_services.navigator;
    const QString stepTwo = QStringLiteral("EKycStepTwo");
    const QString stepThree = QStringLiteral("EKycStepThree");
    const auto stepTwoAt = [](const QString &step) {
        return QVariantMap{{QStringLiteral("lastStep"), step}};
    };

    // Tested first, so this type overrides the step: " special " with "3-3" still opens step two
    // and passes "3-3" along. For other types "1-2" opens step two with an empty lastStep, and
    // "2-1" opens step three.
    if (type.toUpper().trimmed() == u"SPECIAL")
        navigator.replace(stepTwo, stepTwoAt(lastStep));
    else if (lastStep.isEmpty() || lastStep.startsWith(u'1'))
        navigator.replace(stepTwo, stepTwoAt(QString()));
    else if (lastStep.startsWith(u'2'))
        navigator.replace(stepThree);
    else if (lastStep == u"3-0" || lastStep == u"3-1" || lastStep == u"3-2")
        navigator.replace(stepThree);
    else if (lastStep == u"3-3")
        navigator.replace(QStringLiteral("EKycStepFourPointOne"));
    else if (lastStep == u"4-1" || lastStep == u"4-2")
        navigator.replace(QStringLiteral("EKycStepFourPointTwo"));
    // Any other step is not one this module continues from: the OTP screen stays.
}

void EKycOTPNotifier::openUrl()
{
    const QUrl link(m_services.settings.registrationLink);
    // The launch is tried only if the link can be opened; a failure of either call leads to the
    // toast.
    if (m_services.urls.canLaunch(link) && m_services.urls.launch(link))
        return;
    m_services.toasts.show(QString::fromUtf8(noRegistrationApp));
}

EKycOtpCountdown *EKycOTPNotifier::createCountdown(QObject *screen)
{
    // Parented, so the script engine never collects it while the screen lives.
    return new EKycOtpCountdown(m_countdownClock ? *m_countdownClock : m_services.clock, screen);
}

} // namespace ekyc
