/*
 * Sends the step-one requests and parses their answers. Registration and phone change share submit
 * and differ only in the path, while the OTP confirmation goes through confirm because it has its
 * own request and answer types. Each request also carries the channel text for the current
 * platform.
 */
#include "ekyc/apis/step_one_api.h"

#include "ekyc/apis/accepted_answer.h"
#include "ekyc/apis/api_helper.h"
#include "ekyc/apis/models/request/step_one_confirm_otp_request_model.h"
#include "ekyc/apis/models/request/step_one_request_model.h"
#include "ekyc/platform/platform.h"
#include "ekyc/platform/services.h"

namespace ekyc {
namespace {

// A free coroutine that takes the request by value, so it needs neither the API object nor the
// caller's arguments once started; only the services must outlive it.
QCoro::Task<StepOneConfirmOTPResponseModel> confirm(const Services &services,
                                                    StepOneConfirmOTPRequestModel request)
{
    const ApiResponse response = co_await ApiHelper(services).post(
        QString::fromLatin1(StepOneApi::confirmOtpPath), request.toJson());
    co_return StepOneConfirmOTPResponseModel::fromJson(acceptedAnswer(services, response));
}

} // namespace

// There are just two outcomes: whenever isIOS() is false, the android text is sent.
QString StepOneApi::channel(const Services &services)
{
    return services.platform.isIOS() ? QStringLiteral("MOBILE_QUENTA/ios")
                                     : QStringLiteral("MOBILE_QUENTA/android");
}

QCoro::Task<StepOneResponseModel> StepOneApi::submit(const Services &services, QString path,
                                                     QString phone, QString pid,
                                                     QString partnerCode)
{
    // The values are matched by position, with the channel third, between pid and partnerCode.
    // Being a static member, this coroutine holds no pointer to the API object.
    const StepOneRequestModel request{phone, pid, channel(services), partnerCode};
    const ApiResponse response = co_await ApiHelper(services).post(path, request.toJson());
    co_return StepOneResponseModel::fromJson(acceptedAnswer(services, response));
}

QCoro::Task<StepOneConfirmOTPResponseModel>
StepOneApi::stepOneConfirmOtp(QString phone, QString pid, QString sessionToConfirmed, QString otp,
                              QString partnerCode)
{
    // An ordinary function, not a coroutine: m_services is read and the request built before the
    // task is returned, so the API object may be a temporary.
    return confirm(m_services, StepOneConfirmOTPRequestModel{phone, pid, channel(m_services),
                                                             sessionToConfirmed, otp, partnerCode});
}

} // namespace ekyc
