import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Window
import EKyc.Components

// A grey chooser box; it reports the chosen entry's id and shows whatever the screen selects.
Rectangle {
    id: control
    objectName: "ekycDropDownButton"

    // Entries with `id`, `label` and `value` (EKycDropDownButtonModel or plain objects).
    property var items: []
    property int selectedIndex: 0
    signal changed(int id)

    readonly property real screenWidth: Window.width > 0 ? Window.width : width

    Layout.fillWidth: true
    implicitWidth: 200
    implicitHeight: 48
    radius: 5
    color: EKycColors.fieldFill

    ComboBox {
        id: box
        objectName: "ekycDropDownBox"
        anchors.fill: parent
        flat: true
        model: control.items
        currentIndex: control.selectedIndex
        displayText: control.selectedIndex >= 0 && control.selectedIndex < control.items.length
                     ? control.items[control.selectedIndex].label : ""

        background: EKycPressFeedback {
            radius: control.radius
            pressed: box.pressed
        }
        contentItem: Text {
            leftPadding: 12
            rightPadding: 32
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            text: box.displayText
            color: EKycColors.mainText
            font.family: Fonts.medium
            font.pixelSize: 14
        }
        indicator: Image {
            x: box.width - width - 12
            y: (box.height - height) / 2
            width: 14
            height: 14
            sourceSize: Qt.size(14, 14)
            source: "qrc:/EKyc/assets/images/ic_arrow_down.svg"
        }
        delegate: ItemDelegate {
            required property var modelData
            required property int index
            width: box.width
            highlighted: box.highlightedIndex === index
            contentItem: Text {
                width: control.screenWidth - 82
                text: modelData.label
                color: EKycColors.mainText
                wrapMode: Text.Wrap
                font.family: Fonts.medium
                font.pixelSize: 14
            }
            Accessible.role: Accessible.ListItem
            Accessible.name: modelData.label
        }

        onActivated: index => {
            // The screen decides what is selected; the box goes back to showing its choice.
            currentIndex = Qt.binding(() => control.selectedIndex)
            control.changed(control.items[index].id)
        }

        Accessible.role: Accessible.ComboBox
        Accessible.name: displayText
    }
}
