#pragma once

#include <QObject>
#include <QString>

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
    /// The app's own cache folder, which no other app or user can read (a phone's app cache;
    /// the desktop's per-user cache). The module keeps the photographs and videos it uploads
    /// in a folder of its own below it.
    virtual QString cacheDirectory() const = 0;

signals:
    void changed();
};

} // namespace ekyc
