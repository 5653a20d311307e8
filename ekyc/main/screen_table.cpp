#include "ekyc/main/screen_table.h"

#include "ekyc/platform/navigator.h"

namespace ekyc {

void registerScreens(Navigator &navigator)
{
    // Until the registration screen exists the root page is a placeholder under its name.
    navigator.registerScreen(QStringLiteral("EKycStepOne"),
                             QUrl(QStringLiteral("qrc:/EKyc/Main/EKycStepOnePlaceholder.qml")));
}

} // namespace ekyc
