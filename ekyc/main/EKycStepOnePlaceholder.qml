import QtQuick
import QtQuick.Controls
import EKyc

// Stands in for the registration screen until it is built.
Page {
    property var cameras: []

    background: Rectangle { color: "white" }

    // Like the registration screen: ask the host for its configuration once, without waiting.
    Component.onCompleted: HostActions.getConfig()

    Column {
        anchors.centerIn: parent
        spacing: 12

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 72; height: 72; radius: 36
            color: AppConfig.getColor
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Mở tài khoản trực tuyến"
            font.pixelSize: 20
            font.bold: true
            color: "#1A1A1A"
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Số camera: " + cameras.length
            font.pixelSize: 14
            color: "#666666"
        }
    }
}
