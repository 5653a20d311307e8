// Asking the backend for a new registration code from the OTP screen.
#include "ekyc/apis/step_one_api.h"
#include "ekyc/ekyc_otp/ekyc_otp_notifier.h"
#include "ekyc/helpers/log.h"
#include "ekyc/helpers/toast_helper.h"
#include "ekyc/platform/navigator.h"
#include "ekyc/platform/services.h"
#include "ekyc/step_one/ekyc_step_one_notifier.h"

#include <QPointer>

#include <exception>

namespace ekyc {
namespace {

QCoro::Task<> requestNewCode(const Services &services, QString phone, QString pid,
                             QString partnerCode, RunningRequest request)
{
    try {
        StepOneApi api(services);
        const StepOneResponseModel result =
            co_await api.stepOneSubmit(std::move(phone), std::move(pid), std::move(partnerCode));
        // A new code changes nothing here: the first registration's session stays in use.
        if (request.current() && result.status != u"SUCCESS")
            services.toasts.showError(result.message);
    } catch (const std::exception &error) {
        // Nothing more to do: the transport has shown its toast and the countdown runs again.
        Log(QString::fromUtf8(error.what()));
    } catch (...) {
        Log(QStringLiteral("step one: resending the code failed"));
    }
}

} // namespace

void EKycStepOneNotifier::resendOtp(QObject *otpState)
{
    auto *otp = qobject_cast<EKycOTPNotifier *>(otpState);
    if (!otp) {
        Log(QStringLiteral("step one: resendOtp needs the OTP state"));
        return;
    }
    if (!otp->increaseResendOtpCount()) {
        // The page under the limit toast that was just raised.
        m_services.navigator.popPage();
        return;
    }
    requestNewCode(m_services, m_phoneNumber, m_idNumber, m_partnerCode,
                   m_requests.start(ResendCode));
}

} // namespace ekyc
