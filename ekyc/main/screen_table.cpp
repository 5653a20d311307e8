/*
 * Maps screen names to QML resource URLs, each name matching its file's base name while the folder
 * under qrc:/EKyc differs from step to step.
 */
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
    // These screens share one folder, so the name is both the navigator's key and the file name:
    // "EKycStepThreeLiveness" opens qrc:/EKyc/StepThree/EKycStepThreeLiveness.qml. Renaming an
    // entry therefore means renaming its file too.
    for (const char *screen :
         {"EKycStepThree", "EKycStepThreeFrontCamera", "EKycStepThreeFrontCameraReview",
          "EKycStepThreeBackCamera", "EKycStepThreeBackCameraReview",
          "EKycStepThreeLivenessInstruction", "EKycStepThreeLiveness"}) {
        navigator.registerScreen(
            QString::fromLatin1(screen),
            QUrl(QStringLiteral("qrc:/EKyc/StepThree/%1.qml").arg(QString::fromLatin1(screen))));
    }
    navigator.registerScreen(QStringLiteral("EKycStepFourPointOne"),
                             QUrl(QStringLiteral("qrc:/EKyc/StepFour/EKycStepFourPointOne.qml")));
    navigator.registerScreen(QStringLiteral("EKycStepFourPointTwo"),
                             QUrl(QStringLiteral("qrc:/EKyc/StepFour/EKycStepFourPointTwo.qml")));
    // The folder comes from the pattern, not the name: "EKycContract" names no step yet opens
    // qrc:/EKyc/StepFour/EKycContract.qml.
    for (const char *screen : {"EKycStepFourConfirm", "EKycContract"}) {
        navigator.registerScreen(
            QString::fromLatin1(screen),
            QUrl(QStringLiteral("qrc:/EKyc/StepFour/%1.qml").arg(QString::fromLatin1(screen))));
    }
    navigator.registerScreen(QStringLiteral("EKycSuccess"),
                             QUrl(QStringLiteral("qrc:/EKyc/Success/EKycSuccess.qml")));
    // This file lies deeper, below Components/ChooseAddress, so the StepFour pattern used above
    // would not reach it.
    navigator.registerScreen(
        QStringLiteral("EKycSearchableList"),
        QUrl(QStringLiteral("qrc:/EKyc/StepFour/Components/ChooseAddress/EKycSearchableList.qml")));
}

} // namespace ekyc
