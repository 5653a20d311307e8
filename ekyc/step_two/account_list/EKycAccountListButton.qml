import QtQuick
import EKyc
import EKyc.Components

// The "Chọn" button of a table row: a spinner while its number is being booked.
Item {
    id: button
    objectName: "ekycAccountListButton"

    property string label
    // What a screen reader calls the button: the row's number goes with "Chọn".
    property string accessibleName: label
    property bool busy: false
    signal tap()

    implicitWidth: 64
    implicitHeight: 30

    Rectangle {
        anchors.fill: parent
        visible: !button.busy
        radius: 15
        color: button.enabled ? AppConfig.getColor : EKycColors.disabledButton

        EKycPressFeedback {
            radius: parent.radius
            pressed: area.pressed
        }

        Text {
            anchors.centerIn: parent
            text: button.label
            color: "white"
            font.family: Fonts.medium
            font.pixelSize: 13
        }
    }

    EKycBusyIndicator {
        objectName: "ekycAccountListButtonBusy"
        anchors.centerIn: parent
        width: 22
        height: 22
        visible: button.busy
        color: AppConfig.getColor
        trackColor: EKycColors.fieldFill
    }

    // Disabling the item disables this area too, so a tap does nothing.
    // Taller than the pill, so a finger finds it (the rows leave room above and below).
    MouseArea {
        id: area
        anchors.fill: parent
        anchors.topMargin: -7
        anchors.bottomMargin: -7
        enabled: !button.busy
        onClicked: button.tap()
    }

    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: if (enabled && !busy) tap()
}
