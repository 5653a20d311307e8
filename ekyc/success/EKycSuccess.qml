import QtQuick
import QtQuick.Controls
import EKyc
import EKyc.Components
import EKyc.StepFour

// The last screen: the registration succeeded, what was opened, a note with the tutorial link,
// and the button that hands the result to the host. It has no way back of its own, and the
// system's back does nothing here: behind it is the final OTP with a code already used.
Page {
    id: screen
    objectName: "EKycSuccess"

    // The finish result as the OTP state opened the screen with it, and its text for the host.
    property var finishResponseModel: ({})
    property string resultText

    property string baseUrl: ""
    property bool baseUrlKnown: false

    readonly property var finish: (finishResponseModel && finishResponseModel.data) || ({})
    readonly property string fullName: field("fullName")
    readonly property string accountNumber: field("accountNumber")
    readonly property string fee: field("fee")
    readonly property string van: field("van")
    readonly property string timeOfHolding: field("timeOfHolding")
    readonly property string vodUserName: field("vodUserName")
    readonly property string cardName: field("cardName")
    readonly property string addressReceiveCard: field("addressReceiveCard")
    readonly property string addressBranch: field("addressBranch")

    function field(key) {
        const value = finish[key]
        return value === undefined || value === null ? "" : String(value)
    }

    function loadBaseUrl() {
        baseUrl = EKycStepFourNotifier.baseUrl()
        baseUrlKnown = true
    }

    function logEventFrom41() {
        EKycStepFourNotifier.logEventEkycSuccess(accountNumber, field("accountNumberTransactionId"))
    }

    function openSupportLink() {
        flick.dropFocus()
        const address = (baseUrlKnown ? baseUrl : "") + "tutorial"
        if (!UrlLauncher.canLaunch(address)) {
            ToastHelper.show("Lỗi không tìm thấy Đường dẫn")
            return
        }
        if (baseUrlKnown)
            UrlLauncher.launch(address)
    }

    // The same result every time it is pressed; closing the module is the host's decision.
    function successReturn() {
        flick.dropFocus()
        HostActions.sendSuccess(resultText)
    }

    background: Rectangle { color: "white" }
    focus: true
    StackView.onActivated: forceActiveFocus()
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Back || event.key === Qt.Key_Escape)
            event.accepted = true
    }
    Keys.onReleased: event => {
        if (event.key === Qt.Key_Back || event.key === Qt.Key_Escape)
            event.accepted = true
    }

    Component.onCompleted: {
        loadBaseUrl()
        logEventFrom41()
    }

    EKycScrollPage {
        id: flick
        objectName: "success"
        contentHeight: Math.max(content.implicitHeight + 24, height)

        Column {
            id: content
            width: flick.width
            spacing: 16

            Item { width: 1; height: 8 }

            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 160
                height: 160
                sourceSize: Qt.size(160, 160)
                source: "qrc:/EKyc/assets/success/ic_success.svg"
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8

                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 26
                    height: 26
                    sourceSize: Qt.size(26, 26)
                    source: "qrc:/EKyc/assets/success/ic_check_success.svg"
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Đăng ký thành công"
                    color: AppConfig.getColor
                    font.family: Fonts.bold
                    font.bold: true
                    font.pixelSize: 18
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
            }

            EKycMediumText {
                x: 16
                width: parent.width - 32
                textAlign: Text.AlignHCenter
                text: "Thông tin về hợp đồng đã được gửi tới email của bạn"
                color: EKycColors.mainText
            }

            Rectangle {
                objectName: "successSummary"
                x: 16
                width: parent.width - 32
                height: summary.implicitHeight + 32
                radius: 8
                color: "#FFFAFAFA"

                Column {
                    id: summary
                    x: 16
                    y: 16
                    width: Math.max(0, parent.width - 32)
                    spacing: 12

                    EKycLabelInfo {
                        objectName: "successFullName"
                        wrapWidth: summary.width
                        title: "Họ và tên"
                        content: screen.fullName
                    }
                    EKycLabelInfo {
                        objectName: "successAccountNumber"
                        wrapWidth: summary.width
                        title: "Số tài khoản"
                        content: screen.accountNumber
                    }
                    EKycLabelInfo {
                        objectName: "successFee"
                        visible: screen.fee !== ""
                        wrapWidth: summary.width
                        title: "Phí mở tài khoản"
                        content: screen.fee + " VND"
                        contentColor: AppConfig.getColor
                    }
                    EKycLabelInfo {
                        objectName: "successVan"
                        visible: screen.van !== ""
                        wrapWidth: summary.width
                        title: "Số tài khoản thu phí"
                        content: screen.van
                    }
                    EKycLabelInfo {
                        objectName: "successTimeOfHolding"
                        visible: screen.timeOfHolding !== ""
                        wrapWidth: summary.width
                        title: "Giao dịch cần thanh toán trước "
                        content: screen.timeOfHolding
                        contentColor: EKycColors.error
                    }
                    EKycDashedSeperator { width: summary.width }
                    EKycLabelInfo {
                        objectName: "successUserName"
                        visible: screen.vodUserName !== ""
                        wrapWidth: summary.width
                        title: "Tên đăng nhập KelvoraORIN"
                        content: screen.vodUserName
                    }
                    EKycLabelInfo {
                        objectName: "successLimit"
                        wrapWidth: summary.width
                        title: "Hạn mức giao dịch"
                        content: "100.000.000 VND/Tháng"
                    }
                    EKycLabelInfo {
                        objectName: "successCardName"
                        wrapWidth: summary.width
                        title: "Thẻ đăng ký"
                        content: screen.cardName !== "" ? screen.cardName : "Không đăng ký"
                    }
                    EKycDashedSeperator { width: summary.width }
                    EKycLabelInfo {
                        objectName: "successAddressReceiveCard"
                        visible: screen.cardName !== "" && screen.addressReceiveCard !== ""
                        wrapWidth: summary.width
                        title: "Địa chỉ nhận thẻ"
                        content: screen.addressReceiveCard
                    }
                    EKycLabelInfo {
                        objectName: "successAddressBranch"
                        visible: screen.addressBranch !== ""
                                 && screen.addressBranch.toLowerCase()
                                    !== screen.addressReceiveCard.toLowerCase()
                        wrapWidth: summary.width
                        title: "Chi nhánh giao dịch"
                        content: screen.addressBranch
                    }
                }
            }

            EKycLinkParagraph {
                x: 16
                width: parent.width - 32
                namePrefix: "success_"
                parts: [
                    { text: "Lưu ý: Tài khoản số đẹp, dịch vụ ngân hàng điện tử chỉ được mở và kích hoạt sau khi quý khách đăng ký và thanh toán đầy đủ phí mở tài khoản số đẹp." },
                    { text: " Xem hướng dẫn", link: "tutorial" }
                ]
                onLinkActivated: screen.openSupportLink()
            }

            EKycButtonAction {
                objectName: "successLogin"
                x: 16
                width: parent.width - 32
                title: "Đăng nhập Kelvora Orin"
                onPressed: screen.successReturn()
            }
        }
    }
}
