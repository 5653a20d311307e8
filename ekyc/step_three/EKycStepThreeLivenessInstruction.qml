import QtQuick
import QtQuick.Controls
import EKyc
import EKyc.Components

// Before the face video: how to hold the phone and the face, then on to the liveness screen.
Page {
    id: screen
    objectName: "EKycStepThreeLivenessInstruction"

    background: Rectangle { color: "white" }

    EKycScrollPage {
        id: flick
        objectName: "livenessInstruction"
        contentHeight: Math.max(content.implicitHeight + 24, height)

        Column {
            id: content
            width: flick.width
            spacing: 16

            EKycBanner {
                width: parent.width
            }

            EKycStepIndicator {
                objectName: "livenessInstructionIndicator"
                width: parent.width
                step: 3
                onBackPressed: Navigator.popPage()
            }

            Text {
                x: 16
                width: parent.width - 32
                wrapMode: Text.Wrap
                text: "3.3   Quay Video"
                color: EKycColors.mainText
                font.family: Fonts.bold
                font.bold: true
                font.pixelSize: 16
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            // The face turns gently from side to side inside its oval while a scan line sweeps
            // over it, as the liveness screen will ask.
            Item {
                id: picture
                objectName: "livenessInstructionPicture"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(300, parent.width - 32)
                height: width * 220 / 300
                clip: true

                Image {
                    id: face
                    width: parent.width
                    height: parent.height
                    sourceSize: Qt.size(600, 440)
                    source: "qrc:/EKyc/assets/step_three/liveness_instruction.svg"

                    SequentialAnimation on x {
                        loops: Animation.Infinite
                        running: screen.visible
                        NumberAnimation { from: 0; to: picture.width * 0.03; duration: 700; easing.type: Easing.InOutSine }
                        NumberAnimation { from: picture.width * 0.03; to: -picture.width * 0.03; duration: 1400; easing.type: Easing.InOutSine }
                        NumberAnimation { from: -picture.width * 0.03; to: 0; duration: 700; easing.type: Easing.InOutSine }
                    }
                }

                Rectangle {
                    objectName: "livenessInstructionScanLine"
                    width: parent.width * 0.5
                    x: parent.width * 0.25
                    height: 3
                    radius: 1.5
                    color: AppConfig.getColor
                    opacity: 0.7

                    SequentialAnimation on y {
                        loops: Animation.Infinite
                        running: screen.visible
                        NumberAnimation { from: picture.height * 0.12; to: picture.height * 0.84; duration: 1400; easing.type: Easing.InOutQuad }
                        NumberAnimation { from: picture.height * 0.84; to: picture.height * 0.12; duration: 1400; easing.type: Easing.InOutQuad }
                    }
                }

                Accessible.role: Accessible.Animation
                Accessible.name: "Hướng dẫn quay video khuôn mặt"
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

            Text {
                x: 16
                width: parent.width - 32
                wrapMode: Text.Wrap
                lineHeight: 1.3
                text: "1. Nhìn thẳng camera và cử động nhẹ\n2. Không đeo kính, khẩu trang để đạt kết quả tốt nhất"
                color: EKycColors.mainText
                font.family: Fonts.medium
                font.pixelSize: 14
            }

            Text {
                x: 16
                width: parent.width - 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.StyledText
                text: "Nhấn <b>Bắt đầu</b> thực hiện việc xác thực thông tin"
                color: EKycColors.mainText
                font.family: Fonts.medium
                font.pixelSize: 14
            }

            EKycButtonAction {
                objectName: "livenessInstructionStart"
                x: 16
                width: parent.width - 32
                title: "Bắt đầu"
                isEnable: true
                onPressed: {
                    flick.dropFocus()
                    Navigator.pushScreen("EKycStepThreeLiveness")
                }
            }
        }
    }
}
