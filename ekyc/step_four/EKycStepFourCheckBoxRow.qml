import QtQuick
import EKyc
import EKyc.Components

// A check box and its text as one tappable row; the screen decides whether it is ticked.
Item {
    id: row

    property bool checked: false
    property string label
    signal tap()

    implicitHeight: Math.max(40, text.implicitHeight + 16)

    Row {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        spacing: 8

        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18

            Image {
                anchors.fill: parent
                visible: row.checked
                sourceSize: Qt.size(36, 36)
                source: "qrc:/EKyc/assets/step_four/ic_checked.svg"
            }

            Rectangle {
                anchors.fill: parent
                visible: !row.checked
                radius: 2
                color: "white"
                border.width: 1
                border.color: EKycColors.hintText
            }
        }

        EKycMediumText {
            id: text
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 26
            text: row.label
            fontSize: 14
        }
    }

    EKycPressFeedback {
        anchors.margins: -4
        radius: 6
        pressed: area.pressed
    }

    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: row.tap()
    }

    Accessible.role: Accessible.CheckBox
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: tap()
}
