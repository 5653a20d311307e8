// Confirmation of the registration code and the dialogs its result codes open.
#include "ekyc/apis/api_error.h"
#include "ekyc/apis/step_one_api.h"
#include "ekyc/ekyc_otp/ekyc_otp_notifier.h"
#include "ekyc/helpers/app_data.h"
#include "ekyc/helpers/event_helper.h"
#include "ekyc/helpers/log.h"
#include "ekyc/helpers/outcome_reporter.h"
#include "ekyc/helpers/toast_helper.h"
#include "ekyc/platform/build_settings.h"
#include "ekyc/platform/dialog_service.h"
#include "ekyc/platform/services.h"
#include "ekyc/step_one/ekyc_step_one_notifier.h"

#include <QPointer>

#include <exception>
#include <optional>

namespace ekyc {
namespace {

// Kept out of the coroutines: g++ 12 rejects QStringLiteral in braced lists inside coroutines.
// Paragraphs are drawn as rich text, so outside texts are escaped.
AlertDialog existingAccountDialog(const QString &hotline)
{
    return {QString::fromLatin1(EKycOTPNotifier::lead04DialogKey),
            QStringLiteral("Thông báo"),
            {QStringLiteral("Quý khách đã sở hữu tài khoản Kelvora Orin, vui lòng đăng nhập "
                            "Kelvora Orin để thực hiện mở tài khoản mới."),
             QStringLiteral("Trường hợp quên thông tin, Quý khách vui lòng liên hệ hotline ") +
                 hotline.toHtmlEscaped() +
                 QStringLiteral(" hoặc ra chi nhánh gần nhất để được hỗ trợ.")},
            {QStringLiteral("Đồng ý")}};
}

AlertDialog serverMessageDialog(const QString &message)
{
    return {QString::fromLatin1(EKycOTPNotifier::lead05DialogKey),
            QStringLiteral("Thông báo"),
            {message.toHtmlEscaped()},
            {QStringLiteral("Đồng ý")}};
}

// The dialog an answer calls for, noted while the answer is handled and opened only after the
// request has finished.
enum class FollowUp
{
    None,
    ExistingAccount,
    ServerMessage
};

} // namespace

// Checks the code's length, sends it, then sorts the outcome: a failed call, a refused lead, a
// confirmed lead or a wrong code. A press while a request is loading is dropped without a message.
QCoro::Task<> EKycOTPNotifier::stepOneConfirmOTPTask()
{
    if (m_otp.size() != otpLength) {
        m_services.toasts.showError(QString::fromUtf8(lengthError));
        co_return;
    }
    if (isLoading())
        co_return;
    RunningRequest request = m_requests.start(Confirm);

    // Stays empty when the call throws. Both handlers only note the failure and fall through, so a
    // late failure meets the same orphaned and current checks as a late answer and shows no toast
    // on another screen.
    std::optional<StepOneConfirmOTPResponseModel> result;
    bool untoldFailure = false;
    try {
        StepOneApi api(m_services);
        result = co_await api.stepOneConfirmOtp(m_stepOne.phoneNumber(), m_stepOne.idNumber(),
                                                m_stepOne.sessionToConfirmed(), m_otp,
                                                m_stepOne.partnerCode());
    } catch (const std::exception &error) {
        Log(QString::fromUtf8(error.what()));
        untoldFailure = untold(error);
    } catch (...) {
        Log(QStringLiteral("OTP confirmation failed"));
        untoldFailure = true;
    }
    // Tested before anything else after the wait; this exit touches no member of the notifier.
    if (request.orphaned())
        co_return;
    if (!request.current()) {
        // Leading on (or closing "the OTP screen") would act on the screen below.
        Log(QStringLiteral("OTP confirmation answered after leaving the OTP screen; ignored"));
        co_return;
    }
    if (!result) {
        request.finish();
        if (untoldFailure)
            m_services.toasts.showError(QString::fromUtf8(genericError));
        co_return;
    }

    // Runs for every answer, accepted or refused. A failed call has returned above, so the typed
    // code stays for another try.
    clearOtp();
    FollowUp followUp = FollowUp::None;
    if (result->status == u"SUCCESS") {
        // A SUCCESS status alone does not confirm the lead: LEAD-04 and LEAD-05 arrive under it
        // too and are reported as refusals, with no token stored and no navigation. Any other code
        // goes on to the next step.
        if (result->code == u"LEAD-04") {
            followUp = FollowUp::ExistingAccount;
            reportOutcome(m_services.host,
                          {1, QStringLiteral("EKycOtp"), OutcomeReason::LeadRefused, result->code});
        } else if (result->code == u"LEAD-05") {
            followUp = FollowUp::ServerMessage;
            reportOutcome(m_services.host,
                          {1, QStringLiteral("EKycOtp"), OutcomeReason::LeadRefused, result->code});
        } else {
            // An exception from the event, the storing or the navigation ends in the generic
            // toast, so request.finish() below is still reached. If the event call throws, the
            // token is not stored.
            try {
                m_services.events.registerEventOnly(QStringLiteral("REGISTER_eKYC_OTP"));
                if (!result->data.jwt.isEmpty()) {
                    // Stored before navigating, so the token is in place when the next step opens.
                    m_services.data.setValue(result->data.jwt);
                    navigateLastStep(result->data.lastStep, result->data.type);
                } else {
                    m_services.toasts.showError(QString::fromUtf8(genericError));
                }
            } catch (const std::exception &error) {
                Log(QString::fromUtf8(error.what()));
                m_services.toasts.showError(QString::fromUtf8(genericError));
            }
        }
    } else {
        // Ended first: past the limit this closes the OTP screen.
        request.finish();
        // Any status other than SUCCESS counts as a wrong code, whatever its code field says;
        // calls that threw are not counted.
        increaseWrongOtpCount();
    }
    // On the wrong-code path this is a second call, so finish() must tolerate being repeated.
    request.finish();

    // Asked once the button is idle again, as the step-one questions are.
    if (followUp == FollowUp::ExistingAccount)
        co_await showExistingAccount();
    else if (followUp == FollowUp::ServerMessage)
        co_await showServerMessage(result->message);
}

QCoro::Task<> EKycOTPNotifier::showExistingAccount()
{
    // Nothing follows the wait, so unlike showServerMessage this needs no check that the notifier
    // still exists.
    co_await m_services.dialogs.alert(existingAccountDialog(m_services.settings.hotline));
}

// Takes the message by value so the text lives in this coroutine's own frame across the wait.
QCoro::Task<> EKycOTPNotifier::showServerMessage(QString message)
{
    // Must be taken before the wait: the notifier can be destroyed while the dialog is open, and
    // the pointer then turns null and openUrl() is skipped.
    QPointer<EKycOTPNotifier> self(this);
    const int pressed = co_await m_services.dialogs.alert(serverMessageDialog(message));
    // Only the dialog's own button leads to the sign-up page.
    if (self && pressed == 0)
        openUrl();
}

} // namespace ekyc
