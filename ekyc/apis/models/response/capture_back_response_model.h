#pragma once

#include "ekyc/apis/models/response/base_response_model.h"

#include <QString>

namespace ekyc {

/// Answer of the back-side photograph: the envelope and the issue data read from the card.
struct CaptureBackResponseModel : BaseResponseModel
{
    /// "type" "old_back" marks a card back without an expiry date.
    struct Data
    {
        QString issueDate;
        QString issueLoc;
        QString type;

        static Data fromJson(const Json &json);
        Json toJson() const;
    };

    Data data;

    static CaptureBackResponseModel fromJson(const Json &json);
    Json toJson() const;
};

} // namespace ekyc
