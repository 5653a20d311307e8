#pragma once

#include "ekyc/apis/models/record_fields.h"
#include "ekyc/apis/models/response/base_response_model.h"

#include <QString>

namespace ekyc {

/// The registration result of the final OTP confirmation: shown on the success screen and handed
/// to the host.
///
/// "path" reads as "" when absent, like the other envelope texts: an account that was opened must
/// reach the success screen even when the answer leaves the echo out.
struct FinishResponseModel : BaseResponseModel
{
    struct Data
    {
        QString code;
        QString message;
        QString status;
        QString cif;
        QString accountNumber;
        QString debitCardNumber;
        QString vodUserName;
        QString vodReason;
        QString fee;
        QString registerFATCAStatus;
        QString updateCifStatus;
        QString vodStatus;
        QString van;
        QString holdStatus;
        QString timeOfHolding;
        QString accountNumberTransactionId;
        QString sessionId;
        QString fullName;
        QString cardName;
        QString addressBranch;
        QString addressReceiveCard;

        static RecordFields<Data> fields();
        static Data fromJson(const Json &json);
        Json toJson() const { return writeRecord(*this, fields()); }
    };

    Data data;

    static FinishResponseModel fromJson(const Json &json);
    Json toJson() const;
    /// The result text for the host: the five envelope texts, then "data" holding the data
    /// object encoded on its own as a JSON text, so the host decodes it a second time.
    QString toJsonString() const;
};

} // namespace ekyc
