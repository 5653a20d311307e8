#pragma once

#include <QString>
#include <QVariantMap>

namespace ekyc {

/// One account-length button: its position, its label and the length as decimal text.
struct EKycStepTwoSelectButtonModel
{
    int id = 0;
    QString name;
    QString value;

    /// The map form QML reads, keyed by the field names.
    QVariantMap toMap() const
    {
        return {{QStringLiteral("id"), id},
                {QStringLiteral("name"), name},
                {QStringLiteral("value"), value}};
    }

    friend bool operator==(const EKycStepTwoSelectButtonModel &,
                           const EKycStepTwoSelectButtonModel &) = default;
};

} // namespace ekyc
