#pragma once

#include <QString>
#include <QVariantMap>

namespace ekyc {

/// One row of the fee schedule: a number-length package, its fee range and example numbers.
struct FeeDetailModel
{
    int index = 0;
    QString packageName;
    QString packageNameDescription;
    QString fee;
    QString feeOrigional;
    QString example;

    /// The map form QML reads, keyed by the field names.
    QVariantMap toMap() const
    {
        return {{QStringLiteral("index"), index},
                {QStringLiteral("packageName"), packageName},
                {QStringLiteral("packageNameDescription"), packageNameDescription},
                {QStringLiteral("fee"), fee},
                {QStringLiteral("feeOrigional"), feeOrigional},
                {QStringLiteral("example"), example}};
    }

    friend bool operator==(const FeeDetailModel &, const FeeDetailModel &) = default;
};

} // namespace ekyc
