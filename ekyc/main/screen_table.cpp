#include "ekyc/main/screen_table.h"

#include "ekyc/platform/navigator.h"

namespace ekyc {

void registerScreens(Navigator &navigator)
{
    navigator.registerScreen(QStringLiteral("EKycStepOne"),
                             QUrl(QStringLiteral("qrc:/EKyc/StepOne/EKycStepOne.qml")));
    navigator.registerScreen(QStringLiteral("EKycOtp"),
                             QUrl(QStringLiteral("qrc:/EKyc/Otp/EKycOtp.qml")));
    navigator.registerScreen(QStringLiteral("EKycStepTwo"),
                             QUrl(QStringLiteral("qrc:/EKyc/StepTwo/EKycStepTwo.qml")));
}

} // namespace ekyc
