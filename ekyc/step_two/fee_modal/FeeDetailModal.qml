import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import EKyc
import EKyc.Components

// The fee schedule of special numbers, over the whole screen; only "Đóng" closes it.
Popup {
    id: sheet
    objectName: "FeeDetailModal"

    property var result

    readonly property var rows: FeeDetailModalNotifier.lstFeeDetailModel

    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    dim: false
    closePolicy: Popup.NoAutoClose
    padding: 0

    // Each opening starts from the four rows of the schedule.
    Component.onCompleted: FeeDetailModalNotifier.initLstFeeDetailModel()

    background: Rectangle {
        color: "black"
        opacity: 0.85
    }

    contentItem: Flickable {
        id: flick
        contentWidth: width
        contentHeight: content.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: content
            x: 18
            y: 16
            width: flick.width - 36
            spacing: 12

            Item {
                width: parent.width
                height: 44

                Row {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Đóng"
                        color: "white"
                        font.family: Fonts.semibold
                        font.pixelSize: 16
                    }
                    Image {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 20
                        height: 20
                        sourceSize: Qt.size(20, 20)
                        source: "qrc:/EKyc/assets/step_two/ic_close.svg"
                    }
                }

                EKycPressFeedback {
                    anchors.fill: undefined
                    anchors.right: parent.right
                    width: 110
                    height: parent.height
                    radius: 6
                    onDark: true
                    pressed: closeArea.pressed
                }

                MouseArea {
                    id: closeArea
                    objectName: "feeDetailClose"
                    anchors.right: parent.right
                    width: 110
                    height: parent.height
                    // This sheet itself, whatever may be open above it.
                    onClicked: sheet.close()
                    Accessible.role: Accessible.Button
                    Accessible.name: "Đóng"
                }
            }

            Rectangle {
                objectName: "feeDetailTable"
                width: parent.width
                height: table.implicitHeight
                radius: 10
                color: "white"
                clip: true

                Column {
                    id: table
                    width: parent.width

                    Rectangle {
                        width: parent.width
                        height: 44
                        color: AppConfig.getColor

                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 12
                            anchors.rightMargin: 12
                            spacing: 8
                            Repeater {
                                model: ["Gói", "Phí đăng ký", "Ví dụ"]
                                Text {
                                    required property string modelData
                                    required property int index
                                    Layout.preferredWidth: index === 2 ? 3 : 2
                                    Layout.fillWidth: true
                                    text: modelData
                                    color: "white"
                                    font.family: Fonts.semibold
                                    font.pixelSize: 14
                                }
                            }
                        }
                    }

                    Repeater {
                        model: sheet.rows

                        Rectangle {
                            id: row
                            required property var modelData
                            objectName: "feeDetailRow" + modelData.index
                            width: table.width
                            height: cells.implicitHeight + 20
                            color: modelData.index % 2 === 1 ? "white" : "#FFF2F3F5"

                            RowLayout {
                                id: cells
                                anchors.left: parent.left
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                anchors.leftMargin: 12
                                anchors.rightMargin: 12
                                spacing: 8

                                Text {
                                    Layout.preferredWidth: 2
                                    Layout.fillWidth: true
                                    Layout.alignment: Qt.AlignVCenter
                                    text: row.modelData.packageNameDescription
                                    color: EKycColors.mainText
                                    wrapMode: Text.Wrap
                                    font.family: Fonts.semibold
                                    font.pixelSize: 13
                                }

                                Item {
                                    Layout.preferredWidth: 2
                                    Layout.fillWidth: true
                                    Layout.preferredHeight: pill.height
                                    Layout.alignment: Qt.AlignVCenter

                                    Rectangle {
                                        id: pill
                                        objectName: "feeDetailPill"
                                        width: Math.min(parent.width, feeText.implicitWidth + 16)
                                        height: feeText.implicitHeight + 8
                                        radius: height / 2
                                        color: AppConfig.getColor

                                        Text {
                                            id: feeText
                                            anchors.centerIn: parent
                                            text: row.modelData.fee
                                            color: "white"
                                            font.family: Fonts.medium
                                            font.pixelSize: 12
                                        }
                                    }
                                }

                                Text {
                                    Layout.preferredWidth: 3
                                    Layout.fillWidth: true
                                    Layout.alignment: Qt.AlignVCenter
                                    text: row.modelData.example
                                    color: EKycColors.mainText
                                    wrapMode: Text.Wrap
                                    font.family: Fonts.medium
                                    font.pixelSize: 12
                                    lineHeight: 1.2
                                }
                            }
                        }
                    }
                }
            }

            Rectangle {
                objectName: "feeDetailPicture"
                width: parent.width
                height: picture.height + 16
                radius: 10
                color: "white"

                Image {
                    id: picture
                    x: 8
                    y: 8
                    width: parent.width - 16
                    height: implicitWidth > 0 ? width * implicitHeight / implicitWidth : 0
                    fillMode: Image.PreserveAspectFit
                    sourceSize.width: 700
                    source: "qrc:/EKyc/assets/step_two/fee_schedule.svg"
                }
            }
        }
    }
}
