import QtQuick
import QtQuick.Controls
import EKyc
import EKyc.Components

// The OTP screen of the registration code and of the final code: where the code went, the six
// boxes, the expiry countdown, the resend link and the two buttons. All decisions are the OTP
// state's; the screen owns only its countdown.
Page {
    id: screen
    objectName: "EKycOtp"

    // "OTP_STEP_ONE" or "OTP_STEP_FOUR": which confirmation and which resend run.
    property string otpType: "OTP_STEP_ONE"
    // The registration's result code: "LEAD-01" gets the short explanation.
    property string leadCode

    readonly property bool isStepFour: otpType === "OTP_STEP_FOUR"
    // Parented to the screen, so it stops and goes away with it.
    readonly property var countdown: EKycOTPNotifier.createCountdown(screen)

    function escaped(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }

    function resend() {
        if (!countdown.isExpired)
            return
        // The countdown starts over before the request, whatever its outcome.
        countdown.restart()
        if (!isStepFour)
            EKycStepOneNotifier.resendOtp(EKycOTPNotifier)
        else
            EKycStepOneNotifier.resendOtpStepFour(EKycOTPNotifier)
    }

    background: Rectangle { color: "white" }

    Component.onCompleted: countdown.restart()

    EKycScrollPage {
        id: flick
        objectName: "otp"
        contentHeight: Math.max(content.implicitHeight + 24, height)

        Column {
            id: content
            width: flick.width
            spacing: 16

            Item { width: 1; height: 100 - content.spacing }

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Vui lòng xác nhận mã OTP"
                color: EKycColors.mainText
                font.family: Fonts.bold
                font.bold: true
                font.pixelSize: 14
            }

            Text {
                objectName: "otpExplanation"
                x: 16
                width: parent.width - 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                color: EKycColors.mainText
                font.family: Fonts.medium
                font.pixelSize: 14
                lineHeight: 1.2
                textFormat: screen.leadCode === "LEAD-01" ? Text.PlainText : Text.StyledText
                text: {
                    const phone = EKycOTPNotifier.phoneT24
                    if (screen.leadCode === "LEAD-01")
                        return "Mã OTP đã được gửi về số điện thoại " + phone + " Vui lòng nhập để tiếp tục"
                    const bold = "<b>" + screen.escaped(phone) + "</b>"
                    return "Quý khách đã có thông tin đăng ký ở Kelvora với số điện thoại  " + bold
                            + " vui lòng nhập mã xác thực OTP được gửi về số điện thoại này. Số điện thoại "
                            + bold
                            + " sẽ được sử dụng để đăng ký các dịch vụ mà quý khách thực hiện trong giao dịch này. Nếu quý khách muốn sử dụng số điện thoại mới, vui lòng tới chi nhánh gần nhất để được hỗ trợ"
                }
            }

            EKycOTPEditTexts {
                objectName: "otpBoxes"
                anchors.horizontalCenter: parent.horizontalCenter
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter

                Text {
                    text: "Mã OTP sẽ hết hạn sau"
                    color: EKycColors.mainText
                    font.family: Fonts.medium
                    font.pixelSize: 14
                }
                Text {
                    objectName: "otpSecondsLeft"
                    text: " " + screen.countdown.secondsLeft + " "
                    color: EKycColors.error
                    font.family: Fonts.medium
                    font.pixelSize: 14
                }
                Text {
                    text: "giây"
                    color: EKycColors.mainText
                    font.family: Fonts.medium
                    font.pixelSize: 14
                }
            }

            // A text link, inert (and announced as unavailable) until the code has expired.
            Item {
                objectName: "otpResend"
                width: parent.width
                height: 44
                enabled: screen.countdown.isExpired
                Accessible.role: Accessible.Link
                Accessible.name: "Gửi lại mã OTP"
                Accessible.onPressAction: screen.resend()
                EKycPressFeedback {
                    anchors.fill: undefined
                    anchors.centerIn: parent
                    width: resendLabel.implicitWidth + 16
                    height: parent.height
                    radius: 6
                    pressed: resendArea.pressed
                }
                Text {
                    id: resendLabel
                    anchors.centerIn: parent
                    text: "Gửi lại mã OTP"
                    color: screen.countdown.isExpired ? AppConfig.getColor : EKycColors.labelText
                    font.family: Fonts.medium
                    font.pixelSize: 14
                }
                MouseArea {
                    id: resendArea
                    anchors.fill: parent
                    onClicked: screen.resend()
                }
            }

            Row {
                x: 16
                width: parent.width - 32
                spacing: 16

                EKycButtonActionNoBg {
                    objectName: "otpBack"
                    width: (parent.width - parent.spacing) / 2
                    title: "Quay lại"
                    // Inert, and drawn faded, while the final code is checked: an accepted one
                    // opens the account, and its answer must reach this screen.
                    enabled: !Navigator.leavingHeld
                    opacity: enabled ? 1 : 0.4
                    onPressed: {
                        if (Navigator.leavingHeld)
                            return
                        EKycOTPNotifier.clearData()
                        // The OTP page, not a toast that may be open above it.
                        Navigator.popPage()
                    }
                }

                EKycButtonAction {
                    objectName: "otpContinue"
                    width: (parent.width - parent.spacing) / 2
                    title: "Tiếp tục"
                    isEnable: EKycOTPNotifier.isOtpComplete
                    isLoading: EKycOTPNotifier.isLoading
                    onPressed: {
                        if (screen.isStepFour)
                            EKycOTPNotifier.stepFourConfirmOTP()
                        else
                            EKycOTPNotifier.stepOneConfirmOTP()
                    }
                }
            }
        }
    }
}
