import QtQuick
import EKyc
import EKyc.Components

// The primary button: brand-coloured, with a busy state during which taps are ignored.
Item {
    id: button
    objectName: "ekycButtonAction"

    property string title
    property bool isEnable: true
    property bool isLoading: false
    signal pressed()

    implicitWidth: 200
    implicitHeight: 48

    function activate() {
        if (isEnable && !isLoading)
            pressed()
    }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: button.isEnable ? AppConfig.getColor : EKycColors.disabledButton
        border.color: EKycColors.buttonBorder
        border.width: 1

        // Every tap shows, even one that is ignored.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "black"
            opacity: area.pressed ? 0.12 : 0
        }
    }

    Text {
        anchors.centerIn: parent
        width: parent.width - 16
        visible: !button.isLoading
        text: button.title
        color: "white"
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        font.family: Fonts.medium
        font.pixelSize: 16
    }

    // Made while the button is busy: the spinner draws with the shapes module, which the first
    // screen would otherwise load for a spinner it does not show.
    Loader {
        objectName: "ekycButtonBusy"
        anchors.centerIn: parent
        width: 22
        height: 22
        visible: button.isLoading
        active: button.isLoading
        source: "EKycBusyIndicator.qml"
    }

    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: button.activate()
    }

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: activate()
}
