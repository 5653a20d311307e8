import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import EKyc

// Modal alert: closes only through its buttons; `result` is the index of the pressed one.
Popup {
    id: dialog
    property string dialogKey
    property string title
    property var paragraphs: []
    property var buttons: []
    property var result: -1

    objectName: dialogKey
    modal: true
    dim: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 320, 360)
    padding: 20

    background: Rectangle {
        radius: 12
        color: "white"
    }

    contentItem: ColumnLayout {
        spacing: 12

        Text {
            Layout.fillWidth: true
            text: dialog.title
            visible: text.length > 0
            font.pixelSize: 18
            font.bold: true
            color: "#1A1A1A"
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Repeater {
            model: dialog.paragraphs
            Text {
                required property string modelData
                Layout.fillWidth: true
                text: modelData
                textFormat: Text.StyledText
                font.pixelSize: 15
                color: "#333333"
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text.replace(/<[^>]*>/g, "")
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 12

            Repeater {
                model: dialog.buttons
                Button {
                    required property string modelData
                    required property int index
                    readonly property bool primary: index === dialog.buttons.length - 1
                    objectName: dialog.dialogKey + "_button_" + index
                    Layout.fillWidth: true
                    // Equal halves whatever the label lengths; long labels wrap instead of eliding.
                    Layout.preferredWidth: 1
                    Layout.minimumHeight: 44
                    Layout.preferredHeight: Math.max(44, implicitContentHeight + 16)
                    text: modelData
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData
                    contentItem: Text {
                        text: parent.text
                        font.pixelSize: 15
                        font.bold: true
                        color: parent.primary ? "white" : AppConfig.getColor
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        wrapMode: Text.WordWrap
                    }
                    background: Rectangle {
                        radius: 8
                        color: parent.primary ? AppConfig.getColor : "white"
                        border.color: AppConfig.getColor
                        border.width: 1

                        // The primary buttons' pressed veil.
                        Rectangle {
                            anchors.fill: parent
                            radius: parent.radius
                            color: "black"
                            opacity: parent.parent.pressed ? 0.12 : 0
                        }
                    }
                    onClicked: {
                        dialog.result = index
                        dialog.close()
                    }
                }
            }
        }
    }
}
