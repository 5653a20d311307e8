import QtQuick
import EKyc
import EKyc.Components

// What the online-banking service package gives: its transaction limits and what is free.
Rectangle {
    id: panel
    objectName: "detailKelvoraOrin"

    implicitHeight: content.implicitHeight + 24
    radius: 8
    color: "#14000000"

    component CheckedLine: Row {
        property string text
        width: parent.width
        spacing: 8

        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            sourceSize: Qt.size(28, 28)
            source: "qrc:/EKyc/assets/step_four/ic_checked.svg"
        }

        EKycMediumText {
            width: parent.width - 22
            text: parent.text
            fontSize: 14
            fontWeight: Font.Bold
        }
    }

    component LimitLine: EKycMediumText {
        x: 22
        width: parent.width - 22
        fontSize: 14
    }

    Column {
        id: content
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 8

        EKycMediumText {
            width: parent.width
            text: "Gói dịch vụ Kelvora Orin"
            fontSize: 14
            fontWeight: Font.Bold
        }

        CheckedLine { text: "Hạn mức giao dịch" }
        LimitLine { text: "Nhận tiền và gửi vào tài khoản và gửi tiết kiệm: Không giới hạn" }
        LimitLine {
            text: "Chuyển khoản hoặc thanh toán: Tối đa 50 triệu đồng/ lần/ngày và tối đa 100 triệu đồng/ tháng"
        }
        LimitLine {
            text: "Nếu có nhu cầu tăng hạn mức giao dịch, Quý khách vui lòng tới chi nhánh Kelvora"
        }
        CheckedLine { text: "Miễn phí duy trì dịch vụ" }
        CheckedLine { text: "Miễn phí chuyển khoản và giao dịch" }
        CheckedLine { text: "Miễn phí nhận OTP và Biến động số dư qua ứng dụng Kelvora Orin" }
    }
}
