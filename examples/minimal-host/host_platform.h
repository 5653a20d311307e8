#pragma once

#include "ekyc/platform/platform.h"
#include "ekyc/platform/url_launcher.h"

#include <QStandardPaths>

#include <functional>

/// The operating system as this host sees it: not iOS, no inset, and closing the module's view
/// ends the program.
class HostPlatform : public ekyc::Platform
{
    Q_OBJECT
public:
    explicit HostPlatform(std::function<void()> closeView)
        : m_closeView(std::move(closeView))
    {}

    bool isIOS() const override { return false; }
    double bottomInset() const override { return 0; }
    void closeModuleView() override { m_closeView(); }
    QString cacheDirectory() const override
    {
        return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    }

private:
    std::function<void()> m_closeView;
};

/// Opens https, tel and mailto addresses with the desktop's handler and refuses anything else.
class HostUrlLauncher : public ekyc::UrlLauncher
{
    Q_OBJECT
public:
    bool canLaunch(const QUrl &url) const override;
    bool launch(const QUrl &url) override;
};
