import QtQuick
import QtQuick.Controls
import EKyc
import EKyc.Components

// What the backend read from one side of the card, under the photograph, to confirm or retake.
// Item names start with `namePrefix` ("stepThreeFrontReview" or "stepThreeBackReview").
Page {
    id: screen

    property string namePrefix
    property string heading
    // The crop as an image address.
    property string image
    // Label rows: [{title, content, wraps}] ; a wrapping row is the issuing place.
    property var rows: []
    signal retake()
    signal proceed()

    background: Rectangle { color: "white" }

    EKycScrollPage {
        id: flick
        objectName: screen.namePrefix
        contentHeight: Math.max(content.implicitHeight + 24, height)

        Column {
            id: content
            width: flick.width
            spacing: 16

            Item { width: 1; height: 24 }

            Item {
                width: parent.width
                height: Math.max(44, heading.implicitHeight)

                EKycStepThreePressable {
                    id: back
                    objectName: screen.namePrefix + "BackArrow"
                    x: 6
                    anchors.verticalCenter: parent.verticalCenter
                    width: 44
                    height: 44
                    radius: 22
                    accessibleName: "Quay lại"
                    onTapped: Navigator.popPage()

                    Image {
                        anchors.centerIn: parent
                        width: 24
                        height: 24
                        sourceSize: Qt.size(24, 24)
                        source: "qrc:/EKyc/assets/images/ic_back.svg"
                    }
                }

                Text {
                    id: heading
                    anchors.left: back.right
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    wrapMode: Text.Wrap
                    text: screen.heading
                    color: EKycColors.mainText
                    font.family: Fonts.semibold
                    font.pixelSize: 16
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
            }

            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width - 116
                height: 160

                Image {
                    objectName: screen.namePrefix + "Picture"
                    anchors.fill: parent
                    fillMode: Image.PreserveAspectCrop
                    source: screen.image
                    Accessible.role: Accessible.Graphic
                    Accessible.name: "Ảnh giấy tờ đã chụp"
                }

                EKycStepThreeRoundedCorners {
                    anchors.fill: parent
                    radius: 12
                }
            }

            Rectangle {
                objectName: screen.namePrefix + "Rows"
                x: 16
                width: parent.width - 32
                height: rowColumn.implicitHeight + 24
                radius: 8
                color: "#FFF4F5F6"

                Column {
                    id: rowColumn
                    x: 16
                    y: 12
                    width: parent.width - 32
                    spacing: 12

                    Repeater {
                        model: screen.rows

                        Column {
                            id: row
                            required property var modelData
                            required property int index
                            objectName: screen.namePrefix + "Row" + index
                            width: rowColumn.width
                            spacing: 12

                            Rectangle {
                                visible: row.index > 0
                                width: parent.width
                                height: 1
                                color: EKycColors.dash
                            }

                            EKycLabelInfo {
                                visible: !row.modelData.wraps
                                width: parent.width
                                wrapWidth: parent.width
                                title: row.modelData.title
                                content: row.modelData.content
                            }

                            EKycLabelInfoCMND {
                                visible: row.modelData.wraps
                                content: row.modelData.content
                            }
                        }
                    }
                }
            }

            Text {
                x: 16
                width: parent.width - 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Vui lòng xác nhận để đảm bảo thông tin chính xác"
                color: EKycColors.labelText
                font.family: Fonts.medium
                font.pixelSize: 14
                font.italic: true
            }

            Row {
                x: 16
                width: parent.width - 32
                spacing: 12

                EKycButtonActionNoBg {
                    objectName: screen.namePrefix + "Retake"
                    width: (parent.width - parent.spacing) / 2
                    title: "Chụp lại"
                    onPressed: screen.retake()
                }

                EKycButtonAction {
                    objectName: screen.namePrefix + "Continue"
                    width: (parent.width - parent.spacing) / 2
                    title: "Tiếp tục"
                    isEnable: true
                    onPressed: screen.proceed()
                }
            }
        }
    }
}
