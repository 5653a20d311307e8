import QtQuick
import EKyc.Components

// The secondary button: light fill, grey border and text; every tap counts.
Item {
    id: button
    objectName: "ekycButtonActionNoBg"

    property string title
    // Kept for symmetry with the primary button; this button is never disabled.
    property bool isEnable: true
    signal pressed()

    implicitWidth: 200
    implicitHeight: 48

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: EKycColors.secondaryFill
        border.color: EKycColors.buttonBorder
        border.width: 1

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "black"
            opacity: area.pressed ? 0.08 : 0
        }
    }

    Text {
        anchors.centerIn: parent
        width: parent.width - 16
        text: button.title
        color: EKycColors.buttonBorder
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        font.family: Fonts.medium
        font.pixelSize: 16
    }

    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: button.pressed()
    }

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: pressed()
}
