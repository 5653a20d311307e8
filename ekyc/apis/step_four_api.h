#pragma once

#include "ekyc/apis/models/request/four_point_one_request_model.h"
#include "ekyc/apis/models/request/four_point_two_request_model.h"
#include "ekyc/apis/models/response/base_response_model.h"
#include "ekyc/apis/models/response/card_info_response_model.h"
#include "ekyc/apis/models/response/dao_response_model.h"
#include "ekyc/apis/models/response/finish_response_model.h"
#include "ekyc/apis/models/response/lead_info_response_model.h"
#include "ekyc/apis/models/response/lead_info_response_model_41.h"
#include "ekyc/apis/models/response/province_response_model.h"
#include "ekyc/apis/models/response/step_one_response_model.h"

#include <QString>

#include <QCoro/QCoroTask>

namespace ekyc {

struct Services;

/// Step-four calls of the backend: lead data for 4.1 and 4.2, staff lookup, the two forms, the
/// card list, the province lists, and the final OTP with its confirmation.
///
/// Stateless; create one per call. Every operation fails with ApiError, which callers catch. The
/// envelope status is not judged here: callers compare it with "SUCCESS".
class StepFourApi
{
public:
    static constexpr auto leadInfo41Path = "user-api/lead-auth/private/api/get-lead";
    static constexpr auto leadInfo42Path = "user-api/lead-auth/private/api/leadInfo";
    static constexpr auto daoPath = "user-api/lead-auth/private/api/daoInfo?daoNumber=";
    static constexpr auto fourPointOnePath =
        "user-api/lead-auth/private/api/additional/information";
    static constexpr auto fourPointTwoPath = "user-api/lead-auth/private/api/stepFourSubmit";
    static constexpr auto cardsPath = "user-api/lead-auth/private/api/cardInfo";
    static constexpr auto provinceHasBranchPath =
        "user-api/static/province/find-all?hasBranch=true";
    static constexpr auto provinceNotHasBranchPath =
        "user-api/static/province/find-all?hasBranch=false";
    static constexpr auto registerOtpPath = "user-api/lead-auth/private/api/registerOTP";
    // The leading slash is part of the path: the request URL has two slashes after the host.
    static constexpr auto confirmOtpPath = "/user-api/lead-auth/private/api/confirmOTP";

    explicit StepFourApi(const Services &services)
        : m_services(services)
    {}

    QCoro::Task<LeadInfoResponseModel41> getLeadInfo41();
    QCoro::Task<LeadInfoResponseModel> getLeadInfo42();
    /// The code goes into the query percent-encoded, so whatever was typed stays one value.
    QCoro::Task<DAOResponseModel> getDAO(QString daoNumber);
    QCoro::Task<BaseResponseModel> submitFourPointOne(FourPointOneRequestModel request);
    QCoro::Task<BaseResponseModel> submitFourPointTwo(FourPointTwoRequestModel request);
    QCoro::Task<CardInfoResponseModel> getListCards();
    /// The province lists are large and public, so they are fetched without logging the body.
    QCoro::Task<ProvinceResponseModel> getProvinceHasBranch();
    QCoro::Task<ProvinceResponseModel> getProvinceNotHasBranch();
    /// Posted without a body; answers like the step-one registration.
    QCoro::Task<StepOneResponseModel> registerOTPFinalStep();
    QCoro::Task<FinishResponseModel> stepFourConfirmOtp(QString sessionToConfirmed, QString otp);

    /// The staff-lookup path for a typed code.
    static QString daoRequestPath(const QString &daoNumber);

private:
    const Services &m_services;
};

} // namespace ekyc
