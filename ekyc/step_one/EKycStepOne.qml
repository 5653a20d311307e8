import QtQuick
import QtQuick.Controls.Basic
import EKyc
import EKyc.Components

// Registration: phone and identity-card numbers; also where the host conversation starts.
Page {
    id: screen
    objectName: "EKycStepOne"

    property var cameras: []

    background: Rectangle { color: "white" }

    Component.onCompleted: {
        HostActions.getConfig()
        EKycStepOneNotifier.setCameras(cameras)
    }

    // Every notification shows the state again, as freshly built fields would.
    Connections {
        target: EKycStepOneNotifier
        function onChanged() {
            phoneField.rebuild(EKycStepOneNotifier.phoneNumber)
            idField.rebuild(EKycStepOneNotifier.idNumber, EKycStepOneNotifier.idNumberError)
        }
    }

    EKycScrollPage {
        id: flick
        objectName: "stepOne"
        contentHeight: Math.max(content.implicitHeight + 24, height)

        Column {
            id: content
            width: flick.width
            spacing: 16

            EKycBanner {
                width: parent.width
            }

            EKycStepIndicator {
                width: parent.width
                step: 1
                onBackPressed: HostActions.onStepOneBackPressed()
            }

            EKycEditTextPhoneNumber {
                id: phoneField
                objectName: "stepOnePhone"
                x: 16
                width: parent.width - 32
                value: EKycStepOneNotifier.phoneNumber
                errorText: EKycStepOneNotifier.phoneNumberError
                callback: text => EKycStepOneNotifier.setPhoneNumber(text)
                onEditTextLostFocus: EKycStepOneNotifier.validatePhoneNumber()
            }

            EKycEditText {
                id: idField
                objectName: "stepOneId"
                x: 16
                width: parent.width - 32
                value: EKycStepOneNotifier.idNumber
                title: "Nhập số CMND / CCCD"
                subTitle: "Vui lòng nhập số CMND/ CCCD  9 hoặc 12 ký tự"
                hintText: "187xxxxxxx"
                errorText: EKycStepOneNotifier.idNumberError
                maxLength: 12
                currentTextInputType: Qt.ImhDigitsOnly
                validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
                callback: text => EKycStepOneNotifier.setIdNumber(text)
            }

            Item { width: 1; height: 8 }

            EKycButtonAction {
                objectName: "stepOneSubmit"
                x: 16
                width: parent.width - 32
                title: "Tiếp tục"
                isEnable: true
                isLoading: EKycStepOneNotifier.isLoading
                onPressed: EKycStepOneNotifier.onSubmit()
            }
        }
    }
}
