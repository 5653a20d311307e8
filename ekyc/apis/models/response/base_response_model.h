#pragma once

#include "ekyc/apis/json_reader.h"

#include <QString>

namespace ekyc {

/// The envelope every JSON answer of the backend carries: outcome, result code, message, echo.
struct BaseResponseModel
{
    QString status;
    QString code;
    QString message;
    QString path;
    QString requestId;

    /// Absent or null keys read as ""; a value that is not a text fails.
    static BaseResponseModel fromJson(const Json &json);
    Json toJson() const;

protected:
    /// Reads the five fields into `model`; shared by the models that extend the envelope.
    static void readEnvelope(const JsonReader &reader, BaseResponseModel &model);
    void writeEnvelope(Json &json) const;
};

} // namespace ekyc
