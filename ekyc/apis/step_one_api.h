#pragma once

#include "ekyc/apis/models/response/step_one_confirm_otp_response_model.h"
#include "ekyc/apis/models/response/step_one_response_model.h"

#include <QString>

#include <QCoro/QCoroTask>

namespace ekyc {

struct Services;

/// Step-one calls of the backend: registration, re-registration with a new phone, OTP confirmation.
///
/// Stateless; create one per call. Every operation fails with ApiError, which callers catch.
class StepOneApi
{
public:
    static constexpr auto registerPath = "user-api/lead-auth/public/api/register";
    static constexpr auto updatePhonePath = "user-api/lead-auth/public/api/update-phone";
    // The leading slash is part of the path: the request URL has two slashes after the host.
    static constexpr auto confirmOtpPath = "/user-api/lead-auth/public/api/confirmOTP";

    explicit StepOneApi(const Services &services)
        : m_services(services)
    {}

    QCoro::Task<StepOneResponseModel> stepOneSubmit(QString phone, QString pid, QString partnerCode)
    {
        return submit(m_services, QString::fromLatin1(registerPath), std::move(phone),
                      std::move(pid), std::move(partnerCode));
    }
    QCoro::Task<StepOneResponseModel> stepOneSubmitChangePhoneNumber(QString phone, QString pid,
                                                                     QString partnerCode)
    {
        return submit(m_services, QString::fromLatin1(updatePhonePath), std::move(phone),
                      std::move(pid), std::move(partnerCode));
    }
    QCoro::Task<StepOneConfirmOTPResponseModel> stepOneConfirmOtp(QString phone, QString pid,
                                                                  QString sessionToConfirmed,
                                                                  QString otp, QString partnerCode);

private:
    static QCoro::Task<StepOneResponseModel>
    submit(const Services &services, QString path, QString phone, QString pid, QString partnerCode);
    static QString channel(const Services &services);

    const Services &m_services;
};

} // namespace ekyc
