import QtQuick
import QtQuick.Controls
import EKyc
import EKyc.Components

// The terms confirmation: what the customer confirms, the bank's terms and the contract within
// the running text, and "Xác nhận", which asks for the final OTP. Pressing it is the agreement;
// there is no check box. The busy flag is the step-four state's.
Page {
    id: screen
    objectName: "EKycStepFourConfirm"

    background: Rectangle { color: "#CC000000" }

    function openLink(link) {
        flick.dropFocus()
        if (link === "contract")
            Navigator.pushScreen("EKycContract")
        else
            EKycStepFourNotifier.openTermsDocument(link)
    }

    EKycScrollPage {
        id: flick
        objectName: "stepFourConfirm"
        contentHeight: Math.max(card.height + 48, height)

        Rectangle {
            id: card
            objectName: "stepFourConfirmCard"
            width: Math.round(flick.width * 0.9)
            height: content.implicitHeight + 32
            x: (flick.width - width) / 2
            y: Math.max(24, (flick.height - height) / 2)
            radius: 12
            color: "white"

            Column {
                id: content
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 12

                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "Xác nhận thông tin"
                    color: EKycColors.mainText
                    font.family: Fonts.bold
                    font.bold: true
                    font.pixelSize: 16
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }

                Rectangle {
                    width: parent.width
                    height: 1
                    color: EKycColors.inactiveStep
                }

                EKycMediumText {
                    width: parent.width
                    text: "Tôi xác nhận"
                    color: EKycColors.mainText
                }

                Repeater {
                    model: [
                        [{ text: " Tôi là người duy nhất kiểm soát các hoạt động và hưởng lợi từ tài khoản" }],
                        [{ text: " Đã đọc và đồng ý với các Điều kiện giao dịch chung về" },
                         { text: " Tài khoản thanh toán", link: "paymentAccount" },
                         { text: ", " },
                         { text: " Thẻ ghi nợ", link: "debitCard" },
                         { text: " và " },
                         { text: " Dịch vụ ngân hàng điện tử", link: "ebanking" }],
                        [{ text: " Đã đọc và đồng ý với các nội dung" },
                         { text: " Giấy đăng ký kiêm hợp đồng", link: "contract" },
                         { text: ". Bằng việc bấm Xác nhận Tôi đồng ý với các nội dung nêu trên" }]
                    ]

                    Row {
                        required property var modelData
                        width: content.width

                        Text {
                            id: bullet
                            text: "•"
                            color: EKycColors.mainText
                            font.family: Fonts.medium
                            font.pixelSize: 14
                        }
                        EKycLinkParagraph {
                            width: parent.width - bullet.width
                            namePrefix: "stepFourConfirm_"
                            parts: parent.modelData
                            onLinkActivated: link => screen.openLink(link)
                        }
                    }
                }

                Item { width: 1; height: 4 }

                EKycButtonAction {
                    objectName: "stepFourConfirmAccept"
                    width: parent.width
                    title: "Xác nhận"
                    isLoading: EKycStepFourNotifier.isLoadingRegisterOTP
                    onPressed: {
                        flick.dropFocus()
                        EventHelper.registerEventOnly("REGISTER_eKYC_TNC_SUCCESS")
                        EKycStepFourNotifier.registerOTPFinalStep()
                    }
                }

                EKycButtonActionNoBg {
                    objectName: "stepFourConfirmCancel"
                    width: parent.width
                    title: "Hủy"
                    onPressed: {
                        flick.dropFocus()
                        EventHelper.registerEventOnly("REGISTER_eKYC_TNC_BACK")
                        Navigator.popPage()
                    }
                }
            }
        }
    }
}
