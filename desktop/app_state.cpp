#include "desktop/app_state.h"

#include <qpa/qwindowsysteminterface.h>

namespace ekyc::AppState {

// Delivered at once, so the module has let its camera go when the call returns.
void sendToBackground()
{
    QWindowSystemInterface::handleApplicationStateChanged<
        QWindowSystemInterface::SynchronousDelivery>(Qt::ApplicationSuspended);
}

void bringToForeground()
{
    QWindowSystemInterface::handleApplicationStateChanged<
        QWindowSystemInterface::SynchronousDelivery>(Qt::ApplicationActive);
}

} // namespace ekyc::AppState
