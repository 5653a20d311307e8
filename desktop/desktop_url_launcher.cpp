#include "desktop/desktop_url_launcher.h"

#include <QDesktopServices>

namespace ekyc {

bool DesktopUrlLauncher::canLaunch(const QUrl &url) const
{
    // Only schemes a desktop has a handler for; anything else (file:, javascript:, custom
    // schemes) is refused rather than handed to the shell.
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme();
    if (scheme == u"http" || scheme == u"https")
        return !url.host().isEmpty();
    return (scheme == u"tel" || scheme == u"mailto") && !url.path().isEmpty();
}

bool DesktopUrlLauncher::launch(const QUrl &url)
{
    return canLaunch(url) && QDesktopServices::openUrl(url);
}

} // namespace ekyc
