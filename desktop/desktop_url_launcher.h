#pragma once

#include "ekyc/platform/url_launcher.h"

namespace ekyc {

/// Hands http(s), tel and mailto addresses to the desktop's default handler.
class DesktopUrlLauncher : public UrlLauncher
{
    Q_OBJECT
public:
    using UrlLauncher::UrlLauncher;

    bool canLaunch(const QUrl &url) const override;
    bool launch(const QUrl &url) override;
};

} // namespace ekyc
