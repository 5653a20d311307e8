#pragma once

#include <QString>
#include <QVariantMap>

namespace ekyc {

/// One offered special number as the account table shows it; fees are decimal VND texts.
struct EKycAccountListModel
{
    int index = 0;
    QString accountNumber;
    QString fee;
    QString feeOrigional;
    int accountLength = 0;

    /// The map form QML reads, keyed by the field names.
    QVariantMap toMap() const
    {
        return {{QStringLiteral("index"), index},
                {QStringLiteral("accountNumber"), accountNumber},
                {QStringLiteral("fee"), fee},
                {QStringLiteral("feeOrigional"), feeOrigional},
                {QStringLiteral("accountLength"), accountLength}};
    }
    static EKycAccountListModel fromMap(const QVariantMap &map)
    {
        return {map.value(QStringLiteral("index")).toInt(),
                map.value(QStringLiteral("accountNumber")).toString(),
                map.value(QStringLiteral("fee")).toString(),
                map.value(QStringLiteral("feeOrigional")).toString(),
                map.value(QStringLiteral("accountLength")).toInt()};
    }

    friend bool operator==(const EKycAccountListModel &, const EKycAccountListModel &) = default;
};

} // namespace ekyc
