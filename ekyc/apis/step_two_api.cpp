/*
 * Each call here posts to a fixed path, waits for the reply, passes it through acceptedAnswer and
 * parses the outcome into its response model. The coroutines are static and hold Services only by
 * reference, so Services has to outlive a pending call. Request data is taken by value instead,
 * which keeps it alive in the coroutine frame while the reply is awaited.
 */
#include "ekyc/apis/step_two_api.h"

#include "ekyc/apis/accepted_answer.h"
#include "ekyc/apis/api_helper.h"
#include "ekyc/apis/models/request/select_special_account_request_model.h"

namespace ekyc {

QCoro::Task<SearchSpecialAccountResponseModel>
StepTwoApi::search(const Services &services, SearchSpecialAccountRequestModel request)
{
    const ApiResponse response =
        co_await ApiHelper(services).post(QString::fromLatin1(searchPath), request.toJson());
    co_return SearchSpecialAccountResponseModel::fromJson(acceptedAnswer(services, response));
}

QCoro::Task<SelectAccountResponseModel> StepTwoApi::select(const Services &services,
                                                           QString accountNumber, bool isPhone)
{
    // The account number is moved out of this coroutine's own parameter, so read it from the
    // request afterwards.
    const SelectSpecialAccountRequestModel request{std::move(accountNumber), isPhone};
    const ApiResponse response =
        co_await ApiHelper(services).post(QString::fromLatin1(selectPath), request.toJson());
    co_return SelectAccountResponseModel::fromJson(acceptedAnswer(services, response));
}

QCoro::Task<StepTwoUnSelectSpecialAccountResponseModal>
StepTwoApi::unSelect(const Services &services)
{
    const ApiResponse response =
        co_await ApiHelper(services).post(QString::fromLatin1(unSelectPath));
    co_return StepTwoUnSelectSpecialAccountResponseModal::fromJson(
        acceptedAnswer(services, response));
}

} // namespace ekyc
