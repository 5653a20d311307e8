#pragma once

#include "ekyc/platform/platform.h"

#include <QString>

#include <functional>

namespace ekyc {

/// Desktop stand-in for a phone OS: poses as iOS or Android and forwards the close request.
class DesktopPlatform : public Platform
{
    Q_OBJECT
public:
    enum class Os
    {
        IOS,
        Android
    };

    explicit DesktopPlatform(Os os, std::function<void()> closeView, QObject *parent = nullptr);

    bool isIOS() const override { return m_os == Os::IOS; }
    double bottomInset() const override { return m_bottomInset; }
    void closeModuleView() override;
    /// The user's cache folder for this program unless another was set.
    QString cacheDirectory() const override;

    void setOs(Os os);
    void setBottomInset(double inset);
    /// Tests and hosts that keep their files elsewhere; "" restores the user's cache folder.
    void setCacheDirectory(const QString &directory) { m_cacheDirectory = directory; }
    int closeRequests() const { return m_closeRequests; }

private:
    Os m_os;
    double m_bottomInset = 0;
    int m_closeRequests = 0;
    QString m_cacheDirectory;
    std::function<void()> m_closeView;
};

} // namespace ekyc
