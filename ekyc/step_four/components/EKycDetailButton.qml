import QtQuick
import EKyc
import EKyc.Components

// The small flat "Chi tiết" button: translucent white, brand-coloured border and text.
Rectangle {
    id: button
    objectName: "ekycDetailButton"

    property string label: "Chi tiết"
    property bool isEnable: true
    signal pressed()

    implicitWidth: text.implicitWidth + 24
    implicitHeight: 32
    radius: 8
    color: EKycColors.secondaryFill
    border.width: 1
    border.color: AppConfig.getColor

    Text {
        id: text
        anchors.centerIn: parent
        text: button.label
        color: AppConfig.getColor
        font.family: Fonts.medium
        font.pixelSize: 14
    }

    EKycPressFeedback {
        radius: button.radius
        pressed: area.pressed
    }

    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: button.pressed()
    }

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: pressed()
}
