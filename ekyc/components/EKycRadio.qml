import QtQuick

// A tappable radio line; the screen decides whether it is selected.
Item {
    id: radio
    objectName: "ekycRadio"

    property bool isSelected: false
    property string label
    signal tap()

    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(row.implicitHeight, 44)

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        width: radio.width
        spacing: 8

        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            sourceSize: Qt.size(18, 18)
            source: radio.isSelected ? "qrc:/EKyc/assets/images/ic_radio_active.svg"
                                     : "qrc:/EKyc/assets/images/ic_radio.svg"
        }

        EKycMediumText {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, radio.width - 26)
            text: radio.label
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
        onClicked: radio.tap()
    }

    Accessible.role: Accessible.RadioButton
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: isSelected
    Accessible.onPressAction: tap()
}
