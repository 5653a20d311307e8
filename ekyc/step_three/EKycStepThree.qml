import QtQuick
import QtQuick.Controls
import EKyc
import EKyc.Components

// Step three's introduction: what the card photographs are for and what the customer commits
// to, with the general conditions one tap away.
Page {
    id: screen
    objectName: "EKycStepThree"

    background: Rectangle { color: "white" }

    EKycScrollPage {
        id: flick
        objectName: "stepThree"
        contentHeight: Math.max(content.implicitHeight + 24, height)

        Column {
            id: content
            width: flick.width
            spacing: 16

            EKycBanner {
                width: parent.width
            }

            EKycStepIndicator {
                objectName: "stepThreeIndicator"
                width: parent.width
                step: 3
                onBackPressed: Navigator.popPage()
            }

            Image {
                objectName: "stepThreePicture"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(272, parent.width - 32)
                height: width * 170 / 272
                sourceSize: Qt.size(544, 340)
                source: "qrc:/EKyc/assets/step_three/ic_step_three_cccd.svg"
                Accessible.role: Accessible.Graphic
                Accessible.name: "Ảnh CMND/ CCCD"
            }

            Text {
                x: 16
                width: parent.width - 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Để thông tin nhận diện được chính xác bạn vui lòng đảm bảo"
                color: EKycColors.mainText
                font.family: Fonts.medium
                font.pixelSize: 14
            }

            Rectangle {
                objectName: "stepThreeCommitments"
                x: 16
                width: parent.width - 32
                height: 248
                radius: 8
                color: "white"
                border.color: EKycColors.buttonBorder
                border.width: 1

                Flickable {
                    id: box
                    objectName: "stepThreeCommitmentsFlick"
                    anchors.fill: parent
                    anchors.margins: 12
                    contentWidth: width
                    contentHeight: paragraphs.implicitHeight
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true

                    Column {
                        id: paragraphs
                        width: box.width
                        spacing: 10

                        Text {
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: "• Không sử dụng CMND/CCCD giả mạo, không chính chủ. Khách hàng chịu hoàn toàn trách nhiệm trước pháp luật về hình ảnh CMND/CCCD và các thông tin đã cung cấp."
                            color: EKycColors.mainText
                            font.family: Fonts.medium
                            font.pixelSize: 14
                        }

                        Text {
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: "• Không được cho thuê, cho mượn tài khoản/thẻ ghi nợ, hoặc sử dụng tài khoản/thẻ ghi nợ của mình để thực hiện các giao dịch bất hợp pháp."
                            color: EKycColors.mainText
                            font.family: Fonts.medium
                            font.pixelSize: 14
                        }

                        // The paragraph ends with the link, set where its last line ends (or on
                        // the next line when it does not fit there), as one tappable item.
                        Item {
                            width: parent.width
                            height: Math.max(lastParagraph.height, link.y + link.height)

                            // Read-only text that can say where its last character ends.
                            TextEdit {
                                id: lastParagraph
                                width: parent.width
                                readOnly: true
                                activeFocusOnPress: false
                                selectByMouse: false
                                wrapMode: TextEdit.Wrap
                                text: "• Không được sử dụng tài khoản thanh toán/thẻ ghi nợ để thực hiện các giao dịch nhằm mục đích rửa tiền, tài trợ khủng bố, lừa đảo, gian lận hoặc các hành vi vi phạm pháp luật khác. Đồng thời, Quý khách đảm bảo tuân thủ đầy đủ các trách nhiệm, nghĩa vụ theo Hợp đồng mở và sử dụng TKTT ký kết với Kelvora, bao gồm"
                                color: EKycColors.mainText
                                font.family: Fonts.medium
                                font.pixelSize: 14
                            }

                            Text {
                                id: link
                                objectName: "stepThreeConditionsLink"
                                // Read again whenever the paragraph is laid out anew.
                                readonly property rect end: lastParagraph.contentHeight > 0
                                                            && lastParagraph.width > 0
                                                            ? lastParagraph.positionToRectangle(
                                                                  lastParagraph.length)
                                                            : Qt.rect(0, 0, 0, 0)
                                readonly property bool fits: end.x + implicitWidth <= parent.width
                                x: fits ? end.x : 0
                                y: fits ? end.y : end.y + end.height
                                text: " Điều kiện giao dịch chung "
                                color: AppConfig.getColor
                                font.family: Fonts.medium
                                font.pixelSize: 14
                                font.underline: true
                                opacity: linkArea.pressed ? 0.5 : 1

                                MouseArea {
                                    id: linkArea
                                    anchors.fill: parent
                                    anchors.margins: -6
                                    onClicked: {
                                        flick.dropFocus()
                                        EKycStepThreeNotifier.openUrl()
                                    }
                                }
                                Accessible.role: Accessible.Link
                                Accessible.name: "Điều kiện giao dịch chung"
                                Accessible.onPressAction: EKycStepThreeNotifier.openUrl()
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
                textFormat: Text.StyledText
                text: "Nhấn <b>Bắt đầu</b><b> thực hiện việc xác thực thông tin</b>"
                color: EKycColors.mainText
                font.family: Fonts.medium
                font.pixelSize: 14
            }

            EKycButtonAction {
                objectName: "stepThreeStart"
                x: 16
                width: parent.width - 32
                title: "Bắt đầu"
                isEnable: true
                onPressed: {
                    flick.dropFocus()
                    Navigator.pushScreen("EKycStepThreeFrontCamera")
                }
            }
        }
    }
}
