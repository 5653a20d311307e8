#include "ekyc/platform/app_foreground.h"

#include <QGuiApplication>

namespace ekyc {

AppForeground::AppForeground(QObject *parent)
    : QObject(parent)
    , m_foreground(isForeground())
{
    // Without a GUI application (command-line tools, unit tests) the app never leaves the front.
    if (!qGuiApp)
        return;
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                // Inactive between Active and Suspended is no change for the camera.
                const bool foreground = isForeground(state);
                if (foreground == m_foreground)
                    return;
                m_foreground = foreground;
                if (foreground)
                    emit cameToForeground();
                else
                    emit wentToBackground();
            });
}

bool AppForeground::isForeground(Qt::ApplicationState state)
{
    return state != Qt::ApplicationSuspended && state != Qt::ApplicationHidden;
}

bool AppForeground::isForeground()
{
    return isForeground(QGuiApplication::applicationState());
}

} // namespace ekyc
