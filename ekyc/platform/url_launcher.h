#pragma once

#include <QObject>
#include <QUrl>

namespace ekyc {

/// Opens addresses outside the module (browser, another application).
class UrlLauncher : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    Q_INVOKABLE virtual bool canLaunch(const QUrl &url) const = 0;
    /// Returns whether the platform accepted the address.
    Q_INVOKABLE virtual bool launch(const QUrl &url) = 0;
};

} // namespace ekyc
