import QtQuick
import QtQuick.Controls
import EKyc
import EKyc.Components
import EKyc.StepFour.Components.ChooseAddress

// The full-screen list a picker opens: back without a choice, a search field, and one row per
// entry found. A tapped row closes the page with that entry as its result.
Page {
    id: page
    objectName: "EKycSearchableList"

    // EKycSearchableListModel entries, as the picker hands them over.
    property var items: []
    property var filtered: items

    background: Rectangle { color: "white" }

    // Below everything: a tap beside the field takes the keyboard focus away.
    MouseArea {
        objectName: "searchableListBackground"
        anchors.fill: parent
        onPressed: mouse => {
            focusSink.forceActiveFocus()
            mouse.accepted = false
        }
    }

    Item { id: focusSink }

    Column {
        id: head
        x: 16
        y: 8
        width: parent.width - 32
        spacing: 8

        Item {
            objectName: "searchableListBack"
            width: backRow.implicitWidth + 16
            height: 44

            Row {
                id: backRow
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 24
                    height: 24
                    sourceSize: Qt.size(24, 24)
                    source: "qrc:/EKyc/assets/images/ic_back.svg"
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Quay lại"
                    color: EKycColors.mainText
                    font.family: Fonts.medium
                    font.pixelSize: 16
                }
            }

            EKycPressFeedback {
                radius: 6
                pressed: backArea.pressed
            }

            MouseArea {
                id: backArea
                anchors.fill: parent
                onClicked: Navigator.popPage()
            }

            Accessible.role: Accessible.Button
            Accessible.name: "Quay lại"
            Accessible.onPressAction: Navigator.popPage()
        }

        EKycFieldBox {
            objectName: "searchableListSearch"
            width: parent.width
            // Kept as stored: "i" and "ê" followed by their combining accents.
            placeholderText: "Ti\u0300m kiê\u0301m"
            onTextChanged: page.filtered = EKycSearchableListItems.filter(page.items, text)
            Accessible.name: placeholderText
        }
    }

    ListView {
        id: list
        objectName: "searchableListRows"
        anchors.top: head.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Math.max(Platform.bottomInset,
                                       Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0)
        width: parent.width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: page.filtered

        delegate: Item {
            id: row
            required property var modelData
            required property int index
            objectName: "searchableListRow_" + modelData.value
            width: list.width
            height: Math.max(48, name.implicitHeight + 24)

            Text {
                id: name
                x: 16
                width: parent.width - 32
                anchors.verticalCenter: parent.verticalCenter
                text: row.modelData.label
                wrapMode: Text.Wrap
                color: EKycColors.mainText
                font.family: Fonts.medium
                font.pixelSize: 14
            }

            Rectangle {
                x: 16
                width: parent.width - 32
                anchors.bottom: parent.bottom
                height: 1
                color: EKycColors.dash
            }

            EKycPressFeedback {
                pressed: rowArea.pressed
            }

            MouseArea {
                id: rowArea
                anchors.fill: parent
                onClicked: Navigator.popPage(row.modelData)
            }

            Accessible.role: Accessible.ListItem
            Accessible.name: modelData.label
            Accessible.onPressAction: Navigator.popPage(row.modelData)
        }
    }

    // An empty page says why, so the customer knows to go back rather than wait.
    Text {
        objectName: "searchableListEmpty"
        anchors.top: head.bottom
        anchors.topMargin: 24
        x: 16
        width: parent.width - 32
        visible: page.filtered.length === 0
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: page.items.length === 0 ? "Chưa có dữ liệu để lựa chọn, vui lòng thử lại sau"
                                      : "Không tìm thấy kết quả phù hợp"
        color: EKycColors.labelText
        font.family: Fonts.medium
        font.pixelSize: 14
    }
}
