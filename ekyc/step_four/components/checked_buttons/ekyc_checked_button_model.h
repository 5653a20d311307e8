#pragma once

#include <QString>
#include <QVariantMap>

namespace ekyc {

/// One choice of a row of choice buttons: its position, the text shown and the code it stands for.
struct EKycCheckedButtonModel
{
    int index = 0;
    QString name;
    QString tag;

    /// The map form QML reads, keyed by the field names.
    QVariantMap toMap() const
    {
        return {{QStringLiteral("index"), index},
                {QStringLiteral("name"), name},
                {QStringLiteral("tag"), tag}};
    }
};

} // namespace ekyc
