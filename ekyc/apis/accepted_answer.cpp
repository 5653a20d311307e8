/*
 * Lets an answer through to JSON parsing only when its status is 200.
 */
#include "ekyc/apis/accepted_answer.h"

#include "ekyc/apis/api_error.h"
#include "ekyc/apis/api_helper.h"
#include "ekyc/apis/api_response.h"
#include "ekyc/helpers/toast_helper.h"
#include "ekyc/platform/services.h"

namespace ekyc {

Json acceptedAnswer(const Services &services, const ApiResponse &response)
{
    if (response.statusCode != 200) {
        services.toasts.show(ApiHelper::genericError.toString());
        // `true` records that the toast above told the customer, so untold() gives false for this
        // error.
        throw ApiError(ApiHelper::genericError.toString(), true);
    }
    return JsonReader::parseObject(response.body);
}

} // namespace ekyc
