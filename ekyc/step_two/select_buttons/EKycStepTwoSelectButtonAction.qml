import QtQuick
import EKyc
import EKyc.Components

// The selected account-length button: filled in the host's colour with white text.
Item {
    id: button
    objectName: "ekycStepTwoSelectButtonAction"

    property string title
    property bool isEnable: true
    signal pressed()

    implicitWidth: label.implicitWidth + 28
    implicitHeight: 44

    Rectangle {
        anchors.fill: parent
        radius: 22
        color: AppConfig.getColor
        opacity: button.isEnable ? 1 : 0.5
    }

    Text {
        id: label
        anchors.centerIn: parent
        text: button.title
        color: "white"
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
    Accessible.checked: true
    Accessible.onPressAction: if (isEnable) pressed()
}
