#pragma once

#include "ekyc/apis/models/request/search_special_account_request_model.h"
#include "ekyc/apis/models/response/search_special_account_response_model.h"
#include "ekyc/apis/models/response/select_account_response_model.h"
#include "ekyc/apis/models/response/step_two_un_select_special_account_response_modal.h"

#include <QString>

#include <QCoro/QCoroTask>

namespace ekyc {

struct Services;

/// Step-two calls of the backend: search special numbers, book one, or decline them.
///
/// Stateless; create one per call. Every operation fails with ApiError, which callers catch.
class StepTwoApi
{
public:
    static constexpr auto searchPath = "user-api/lead-auth/private/api/search/special-account";
    static constexpr auto selectPath = "user-api/lead-auth/private/api/select/special-account";
    static constexpr auto unSelectPath =
        "user-api/lead-auth/private/api/un-selected/special-account";

    explicit StepTwoApi(const Services &services)
        : m_services(services)
    {}

    QCoro::Task<SearchSpecialAccountResponseModel>
    searchSpecialAccount(SearchSpecialAccountRequestModel request)
    {
        return search(m_services, std::move(request));
    }
    QCoro::Task<SelectAccountResponseModel> selectSpecialAccount(QString accountNumber,
                                                                 bool isPhone)
    {
        return select(m_services, std::move(accountNumber), isPhone);
    }
    /// Posted without a body.
    QCoro::Task<StepTwoUnSelectSpecialAccountResponseModal> uselectedSpecialAccount()
    {
        return unSelect(m_services);
    }

private:
    // The coroutines keep only the long-lived services, so the API object may go first.
    static QCoro::Task<SearchSpecialAccountResponseModel>
    search(const Services &services, SearchSpecialAccountRequestModel request);
    static QCoro::Task<SelectAccountResponseModel> select(const Services &services,
                                                          QString accountNumber, bool isPhone);
    static QCoro::Task<StepTwoUnSelectSpecialAccountResponseModal>
    unSelect(const Services &services);

    const Services &m_services;
};

} // namespace ekyc
