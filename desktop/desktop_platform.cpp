/*
 * Keeps the phone state a host sets, announcing OS and inset changes through `changed()`, and
 * hands close requests to the host's callback.
 */
#include "desktop/desktop_platform.h"

#include <QStandardPaths>

namespace ekyc {

DesktopPlatform::DesktopPlatform(Os os, std::function<void()> closeView, QObject *parent)
    : Platform(parent)
    , m_os(os)
    , m_closeView(std::move(closeView))
{}

void DesktopPlatform::closeModuleView()
{
    // Counted before the call, and even without a callback, so the callback already finds this
    // request in `closeRequests()`.
    ++m_closeRequests;
    if (m_closeView)
        m_closeView();
}

QString DesktopPlatform::cacheDirectory() const
{
    if (!m_cacheDirectory.isEmpty())
        return m_cacheDirectory;
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

void DesktopPlatform::setOs(Os os)
{
    m_os = os;
    emit changed();
}

void DesktopPlatform::setBottomInset(double inset)
{
    // Not compared with the old value: setting the same inset still emits `changed()`.
    m_bottomInset = inset;
    emit changed();
}

} // namespace ekyc
