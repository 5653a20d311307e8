/*
 * On Linux, sets one environment variable for an effective root user; elsewhere does nothing.
 */
#include "desktop/web_engine_as_root.h"

#include <QByteArray>
#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

namespace ekyc {

void allowWebEngineAsRoot()
{
#ifdef Q_OS_LINUX
    // A value already set, even an empty one, is kept.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", QByteArrayLiteral("1"));
#endif
}

} // namespace ekyc
