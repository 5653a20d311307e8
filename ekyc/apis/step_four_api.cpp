/*
 * Runs the step-four backend calls through two coroutine templates, fetch for GET and send for
 * POST. Each public method only picks a path, a model and, for a POST, a body. Both templates pass
 * the response through acceptedAnswer and parse the result into the model, so a failure in either
 * step reaches the caller through the awaited task. The services are held by reference and must
 * outlive every running task.
 */
#include "ekyc/apis/step_four_api.h"

#include "ekyc/apis/accepted_answer.h"
#include "ekyc/apis/api_helper.h"
#include "ekyc/apis/models/request/step_four_otp_confirm_request_model.h"

#include <QUrl>

#include <optional>

namespace ekyc {
namespace {

// The coroutines keep only the long-lived services and values, so the API object may go first.

enum class BodyLog
{
    Logged,
    NotLogged
};

// The path is taken by value so that the coroutine owns it across suspension; a reference to the
// caller's temporary would dangle.
template <typename Model>
QCoro::Task<Model> fetch(const Services &services, QString path, BodyLog log)
{
    ApiHelper helper(services);
    ApiResponse response;
    if (log == BodyLog::Logged)
        response = co_await helper.get(std::move(path));
    else
        response = co_await helper.getNoLog(std::move(path));
    // The response is checked first, so the model parses only what acceptedAnswer returns.
    co_return Model::fromJson(acceptedAnswer(services, response));
}

// An empty optional stands for a POST without a body, which differs from a body holding an empty
// text.
template <typename Model>
QCoro::Task<Model> send(const Services &services, QString path, std::optional<QString> body)
{
    // The temporary helper lives until the end of the full expression, and therefore through the
    // whole wait.
    const ApiResponse response =
        co_await ApiHelper(services).post(std::move(path), std::move(body));
    co_return Model::fromJson(acceptedAnswer(services, response));
}

QString pathOf(const char *path)
{
    return QString::fromLatin1(path);
}

} // namespace

// Encoding keeps reserved characters from splitting the query: a typed "A&b=1" is appended as
// "A%26b%3D1". The encoded bytes are plain ASCII, so the Latin-1 conversion loses nothing.
QString StepFourApi::daoRequestPath(const QString &daoNumber)
{
    return pathOf(daoPath) + QString::fromLatin1(QUrl::toPercentEncoding(daoNumber));
}

QCoro::Task<LeadInfoResponseModel41> StepFourApi::getLeadInfo41()
{
    return fetch<LeadInfoResponseModel41>(m_services, pathOf(leadInfo41Path), BodyLog::Logged);
}

QCoro::Task<LeadInfoResponseModel> StepFourApi::getLeadInfo42()
{
    return fetch<LeadInfoResponseModel>(m_services, pathOf(leadInfo42Path), BodyLog::Logged);
}

QCoro::Task<DAOResponseModel> StepFourApi::getDAO(QString daoNumber)
{
    return fetch<DAOResponseModel>(m_services, daoRequestPath(daoNumber), BodyLog::Logged);
}

QCoro::Task<BaseResponseModel> StepFourApi::submitFourPointOne(FourPointOneRequestModel request)
{
    // The form is turned into its body text here, before the task is handed back, so the coroutine
    // never refers to the request object.
    return send<BaseResponseModel>(m_services, pathOf(fourPointOnePath), request.toJson());
}

QCoro::Task<BaseResponseModel> StepFourApi::submitFourPointTwo(FourPointTwoRequestModel request)
{
    return send<BaseResponseModel>(m_services, pathOf(fourPointTwoPath), request.toJson());
}

QCoro::Task<CardInfoResponseModel> StepFourApi::getListCards()
{
    return fetch<CardInfoResponseModel>(m_services, pathOf(cardsPath), BodyLog::Logged);
}

QCoro::Task<ProvinceResponseModel> StepFourApi::getProvinceHasBranch()
{
    return fetch<ProvinceResponseModel>(m_services, pathOf(provinceHasBranchPath),
                                        BodyLog::NotLogged);
}

QCoro::Task<ProvinceResponseModel> StepFourApi::getProvinceNotHasBranch()
{
    return fetch<ProvinceResponseModel>(m_services, pathOf(provinceNotHasBranchPath),
                                        BodyLog::NotLogged);
}

QCoro::Task<StepOneResponseModel> StepFourApi::registerOTPFinalStep()
{
    return send<StepOneResponseModel>(m_services, pathOf(registerOtpPath), std::nullopt);
}

QCoro::Task<FinishResponseModel> StepFourApi::stepFourConfirmOtp(QString sessionToConfirmed,
                                                                 QString otp)
{
    // This local ends when the method returns, which is fine because only its serialized text goes
    // into the task.
    const StepFourOTPConfirmRequestModel request{std::move(sessionToConfirmed), std::move(otp)};
    return send<FinishResponseModel>(m_services, pathOf(confirmOtpPath), request.toJson());
}

} // namespace ekyc
