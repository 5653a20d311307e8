// The final OTP of step four: confirming the code (OTP state) and asking for a new one (step-one
// state, which keeps the session the confirmation quotes).
#include "ekyc/apis/api_error.h"
#include "ekyc/apis/api_helper.h"
#include "ekyc/apis/step_four_api.h"
#include "ekyc/ekyc_otp/ekyc_otp_notifier.h"
#include "ekyc/helpers/event_helper.h"
#include "ekyc/helpers/log.h"
#include "ekyc/helpers/toast_helper.h"
#include "ekyc/platform/navigator.h"
#include "ekyc/platform/services.h"
#include "ekyc/step_four/json_variant.h"
#include "ekyc/step_one/ekyc_step_one_notifier.h"

#include <QPointer>

#include <exception>
#include <optional>

namespace ekyc {
namespace {

/// What the success screen is opened with: the finish result as QML reads it, and the result
/// text it hands to the host.
QVariantMap successArguments(const FinishResponseModel &result)
{
    return {{QStringLiteral("finishResponseModel"), jsonToVariant(result.toJson())},
            {QStringLiteral("resultText"), result.toJsonString()}};
}

QCoro::Task<> requestNewFinalCode(const Services &services, QPointer<EKycStepOneNotifier> stepOne,
                                  RunningRequest request)
{
    std::optional<StepOneResponseModel> result;
    try {
        result = co_await StepFourApi(services).registerOTPFinalStep();
    } catch (const std::exception &error) {
        // Nothing more to do: the transport has shown its toast and the countdown runs again.
        Log(QString::fromUtf8(error.what()));
    } catch (...) {
        Log(QStringLiteral("final OTP: resending the code failed"));
    }
    if (!stepOne || request.orphaned() || !result)
        co_return;
    if (!request.current()) {
        Log(QStringLiteral("final OTP resend answered after leaving the OTP screen; ignored"));
        co_return;
    }
    if (result->status == u"SUCCESS") {
        stepOne->setSessionToConfirmed(result->data.sessionToConfirmed);
        services.events.registerEventOnly(QStringLiteral("REGISTER_eKYC_CONFIRM_OTP_RESEND"));
    } else {
        services.toasts.showError(result->message);
    }
}

} // namespace

QCoro::Task<> EKycOTPNotifier::stepFourConfirmOTPTask()
{
    if (m_otp.size() != otpLength) {
        m_services.toasts.showError(QString::fromUtf8(lengthError));
        emit changed();
        co_return;
    }
    if (isLoading())
        co_return;
    // A success opens the account on the server: the customer stays on this screen until the
    // answer is in, so he always reaches the success screen and the host its result.
    RunningRequest request = m_requests.start(Confirm, OnLeaving::HoldScreen);

    std::optional<FinishResponseModel> result;
    bool untoldFailure = false;
    try {
        result = co_await StepFourApi(m_services)
                     .stepFourConfirmOtp(m_stepOne.sessionToConfirmed(), m_otp);
    } catch (const std::exception &error) {
        Log(QString::fromUtf8(error.what()));
        untoldFailure = untold(error);
    } catch (...) {
        Log(QStringLiteral("final OTP confirmation failed"));
        untoldFailure = true;
    }
    if (request.orphaned())
        co_return;
    if (result && result->status == u"SUCCESS") {
        m_services.events.registerEventOnly(QStringLiteral("REGISTER_eKYC_CONFIRM_OTP"));
        m_services.navigator.pushScreen(QStringLiteral("EKycSuccess"), successArguments(*result));
        co_return;
    }
    if (!request.current()) {
        Log(QStringLiteral("final OTP confirmation answered after leaving the OTP screen; "
                           "ignored"));
        co_return;
    }
    // Ended first: past the limit a refusal closes the OTP screen.
    request.finish();
    if (result) {
        // A refused code stays in the boxes for the customer to correct.
        increaseWrongOtpCount();
    } else if (untoldFailure) {
        m_services.toasts.showError(ApiHelper::genericError.toString());
    }
}

void EKycStepOneNotifier::resendOtpStepFour(QObject *otpState)
{
    auto *otp = qobject_cast<EKycOTPNotifier *>(otpState);
    if (!otp) {
        Log(QStringLiteral("step one: resendOtpStepFour needs the OTP state"));
        return;
    }
    if (!otp->increaseResendOtpCount()) {
        // The page under the limit toast that was just raised.
        m_services.navigator.popPage();
        return;
    }
    requestNewFinalCode(m_services, this, m_requests.start(ResendCode));
}

} // namespace ekyc
