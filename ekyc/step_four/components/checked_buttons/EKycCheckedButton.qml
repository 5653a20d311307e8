import QtQuick
import EKyc
import EKyc.Components

// One choice button: a check mark and the name in a bordered box, brand-coloured when selected.
Item {
    id: button

    property bool selected: false
    property var choiceModel: ({})
    signal tap(var choice)

    implicitWidth: box.width
    implicitHeight: 48

    Rectangle {
        id: box
        width: content.implicitWidth + 24
        height: 48
        radius: 2
        color: button.selected ? "white" : "transparent"
        border.width: 1
        border.color: button.selected ? AppConfig.getColor : "#FFDFE6E8"

        Row {
            id: content
            anchors.centerIn: parent
            spacing: 8

            Item {
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18

                Image {
                    anchors.fill: parent
                    visible: button.selected
                    sourceSize: Qt.size(36, 36)
                    source: "qrc:/EKyc/assets/step_four/ic_checked.svg"
                }

                Rectangle {
                    anchors.fill: parent
                    visible: !button.selected
                    radius: 2
                    color: "white"
                    border.width: 1
                    border.color: EKycColors.hintText
                }
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.choiceModel.name || ""
                color: button.selected ? AppConfig.getColor : EKycColors.mainText
                font.family: Fonts.medium
                font.pixelSize: 14
            }
        }

        EKycPressFeedback {
            radius: box.radius
            pressed: area.pressed
        }

        MouseArea {
            id: area
            anchors.fill: parent
            onClicked: button.tap(button.choiceModel)
        }
    }

    Accessible.role: Accessible.RadioButton
    Accessible.name: (choiceModel.name || "").trim()
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: tap(choiceModel)
}
