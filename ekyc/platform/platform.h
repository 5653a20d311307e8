#pragma once

#include <QObject>

namespace ekyc {

/// What the module asks of the operating system it runs on.
class Platform : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isIOS READ isIOS NOTIFY changed)
    Q_PROPERTY(double bottomInset READ bottomInset NOTIFY changed)
public:
    using QObject::QObject;

    virtual bool isIOS() const = 0;
    /// Safe-area inset below the content, in logical pixels.
    virtual double bottomInset() const = 0;
    /// The system request that closes the module's own view.
    Q_INVOKABLE virtual void closeModuleView() = 0;

signals:
    void changed();
};

} // namespace ekyc
