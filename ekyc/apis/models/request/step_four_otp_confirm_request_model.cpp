/*
 * Serialises the session and code to compact JSON for confirmation.
 */
#include "ekyc/apis/models/request/step_four_otp_confirm_request_model.h"

#include "ekyc/apis/json_reader.h"

namespace ekyc {

QString StepFourOTPConfirmRequestModel::toJson() const
{
    Json json = Json::object();
    json["sessionToConfirmed"] = sessionToConfirmed.toStdString();
    // maskSecrets hides this value by its exact key name.
    json["otp"] = otp.toStdString();
    return QString::fromStdString(json.dump());
}

} // namespace ekyc
