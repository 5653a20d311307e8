import QtQuick
import EKyc
import EKyc.Components

// One picker of a chooser: its caption, a grey box with what is chosen and a down arrow, and the
// red line under it while its error flag is set. A tap on the box asks for the picker.
Column {
    id: picker

    property string caption
    property string label
    property bool errorShown: false
    // The loading placeholder's boxes take no taps.
    property bool active: true
    signal tapped()

    spacing: 8

    EKycMediumText {
        width: parent.width
        text: picker.caption
        fontSize: 14
    }

    Rectangle {
        objectName: picker.objectName + "Box"
        width: parent.width
        // Grows with a long name: the customer reads all of what he picked, even on a half-width
        // box of a small phone.
        height: Math.max(48, chosen.implicitHeight + 20)
        radius: 8
        color: EKycColors.fieldFill
        border.width: 1
        border.color: picker.errorShown ? EKycColors.error : "white"

        Text {
            id: chosen
            objectName: picker.objectName + "Label"
            anchors.left: parent.left
            anchors.right: arrow.left
            anchors.leftMargin: 12
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: picker.label
            wrapMode: Text.Wrap
            color: EKycColors.mainText
            font.family: Fonts.medium
            font.pixelSize: 14
        }

        Image {
            id: arrow
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            sourceSize: Qt.size(14, 14)
            source: "qrc:/EKyc/assets/images/ic_arrow_down.svg"
        }

        EKycPressFeedback {
            radius: parent.radius
            pressed: area.pressed
        }

        MouseArea {
            id: area
            anchors.fill: parent
            enabled: picker.active
            onClicked: picker.tapped()
        }
    }

    Text {
        width: parent.width
        visible: picker.errorShown
        text: "Vui lòng nhập trường này"
        color: EKycColors.error
        wrapMode: Text.Wrap
        font.family: Fonts.medium
        font.pixelSize: 12
    }

    Accessible.role: Accessible.ComboBox
    Accessible.name: caption + ": " + label
    Accessible.onPressAction: if (active) tapped()
}
