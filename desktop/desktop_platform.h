#pragma once

#include "ekyc/platform/platform.h"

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

    void setOs(Os os);
    void setBottomInset(double inset);
    int closeRequests() const { return m_closeRequests; }

private:
    Os m_os;
    double m_bottomInset = 0;
    int m_closeRequests = 0;
    std::function<void()> m_closeView;
};

} // namespace ekyc
