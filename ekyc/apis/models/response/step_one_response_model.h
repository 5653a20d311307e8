#pragma once

#include "ekyc/apis/json_reader.h"

#include <QString>

namespace ekyc {

/// Result of registration, re-registration and the final-OTP request: no envelope echo, and
/// status, code, message and data must all be present.
struct StepOneResponseModel
{
    /// The lead data of a step-one answer; also the tail of the OTP confirmation's data.
    struct Data
    {
        QString jwt;
        QString sessionToConfirmed;
        QString phoneInput;
        QString phoneDB;
        QString phoneT24;
        QString lastStep;
        QString type;
        bool showData = false;

        static Data fromJson(const Json &json);
        Json toJson() const;

        /// Reads and writes the fields in declaration order, for models that extend this list.
        static void readFields(const JsonReader &reader, Data &data);
        void writeFields(Json &json) const;
    };

    QString status;
    QString code;
    QString message;
    Data data;

    static StepOneResponseModel fromJson(const Json &json);
    Json toJson() const;
};

} // namespace ekyc
