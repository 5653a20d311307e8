import QtQuick
import EKyc.Components

// An account-length button that is not selected: white with a grey border and grey text.
Item {
    id: button
    objectName: "ekycStepTwoSelectButtonActionNoBg"

    property string title
    property bool isEnable: true
    signal pressed()

    implicitWidth: label.implicitWidth + 28
    implicitHeight: 44

    Rectangle {
        anchors.fill: parent
        radius: 22
        color: "white"
        border.color: EKycColors.buttonBorder
        border.width: 1
    }

    Text {
        id: label
        anchors.centerIn: parent
        text: button.title
        color: EKycColors.labelText
        font.family: Fonts.medium
        font.pixelSize: 14
    }

    EKycPressFeedback {
        radius: 22
        pressed: area.pressed
    }

    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: if (button.isEnable) button.pressed()
    }

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.checkable: true
    Accessible.checked: false
    Accessible.onPressAction: if (isEnable) pressed()
}
