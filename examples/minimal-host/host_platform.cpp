/*
 * Checks an address before handing it to the desktop: https needs a host, while tel and mailto
 * need a path.
 */
#include "host_platform.h"

#include <QDesktopServices>

bool HostUrlLauncher::canLaunch(const QUrl &url) const
{
    const QString scheme = url.scheme();
    if (scheme == u"https")
        return !url.host().isEmpty();
    return url.isValid() && (scheme == u"tel" || scheme == u"mailto") && !url.path().isEmpty();
}

bool HostUrlLauncher::launch(const QUrl &url)
{
    return canLaunch(url) && QDesktopServices::openUrl(url);
}
