#pragma once

#include "ekyc/platform/host_bridge/host_messenger.h"

#include <QString>
#include <QVariant>

#include <QCoro/QCoroTask>

namespace ekyc {

/// The outcome of one method call on a host channel.
struct MethodResult
{
    enum class Kind
    {
        Success,
        Error,
        NotImplemented
    };
    Kind kind = Kind::NotImplemented;
    QVariant value;
    QString errorCode;
    QString errorMessage;
    QVariant errorDetails;
};

/// Calls methods on one named host channel with the standard method codec; never throws.
class MethodChannel
{
public:
    MethodChannel(HostMessenger &messenger, QString name);

    const QString &name() const { return m_name; }

    /// The call keeps no reference to this object, so the channel may be a temporary.
    QCoro::Task<MethodResult> invokeMethod(QString method, QVariant arguments = {}) const;

private:
    HostMessenger &m_messenger;
    QString m_name;
};

} // namespace ekyc
