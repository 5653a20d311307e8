import QtQuick
import QtQuick.Layouts
import EKyc
import EKyc.Components

// The offered numbers of the selected length, each with its fee and a "Chọn" button.
Rectangle {
    id: table
    objectName: "ekycAccountList"

    readonly property var accounts: EKycStepTwoNotifier.accountList
    // Read through the selected index so the rows follow the length buttons.
    readonly property int shownLength: EKycStepTwoNotifier.selectedEKycStepTwoSelectButtonIndex
                                       >= 0 ? EKycStepTwoNotifier.getCurrentSelectedAccountLength()
                                            : 0
    readonly property var rows: accounts.filter(account => account.accountLength === shownLength)
    readonly property string selecting: EKycStepTwoNotifier.selectingAccountNumber

    visible: accounts.length > 0
    implicitHeight: visible ? body.implicitHeight : 0
    radius: 10
    color: "white"
    border.color: EKycColors.dash
    border.width: 1
    clip: true

    Column {
        id: body
        width: parent.width

        Rectangle {
            width: parent.width
            height: 40
            radius: table.radius
            color: EKycColors.fieldFill

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 8
                Repeater {
                    model: ["Số tài khoản", "Phí đăng ký", "Lựa chọn"]
                    Text {
                        required property string modelData
                        required property int index
                        Layout.preferredWidth: index === 2 ? 64 : 1
                        Layout.fillWidth: index !== 2
                        horizontalAlignment: index === 2 ? Text.AlignHCenter : Text.AlignLeft
                        text: modelData
                        color: EKycColors.mainText
                        font.family: Fonts.semibold
                        font.pixelSize: 13
                    }
                }
            }
        }

        Repeater {
            model: table.rows

            Rectangle {
                id: row
                required property var modelData
                required property int index
                objectName: "ekycAccountRow" + modelData.accountNumber
                width: body.width
                height: Math.max(56, cells.implicitHeight + 16)
                color: "white"

                Rectangle {
                    visible: row.index > 0
                    width: parent.width - 24
                    x: 12
                    height: 1
                    color: EKycColors.dash
                }

                RowLayout {
                    id: cells
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    spacing: 8

                    Row {
                        Layout.preferredWidth: 1
                        Layout.fillWidth: true
                        spacing: 6
                        Image {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 20
                            height: 20
                            sourceSize: Qt.size(20, 20)
                            source: "qrc:/EKyc/assets/step_two/ic_account.svg"
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.modelData.accountNumber
                            color: EKycColors.mainText
                            font.family: Fonts.semibold
                            font.pixelSize: 14
                        }
                    }

                    Column {
                        Layout.preferredWidth: 1
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            objectName: "ekycAccountFee"
                            width: parent.width
                            text: row.modelData.fee === "0"
                                  ? "Miễn phí"
                                  : EKycStepTwoNotifier.formatPrice(row.modelData.fee)
                            color: AppConfig.getColor
                            wrapMode: Text.Wrap
                            font.family: Fonts.semibold
                            font.pixelSize: 13
                        }
                        Text {
                            objectName: "ekycAccountFeeOrigional"
                            width: parent.width
                            text: EKycStepTwoNotifier.formatPrice(row.modelData.feeOrigional)
                            color: EKycColors.labelText
                            wrapMode: Text.Wrap
                            font.family: Fonts.medium
                            font.pixelSize: 12
                            font.strikeout: true
                        }
                    }

                    EKycAccountListButton {
                        objectName: "ekycAccountChoose" + row.modelData.accountNumber
                        Layout.preferredWidth: 64
                        Layout.alignment: Qt.AlignVCenter
                        label: "Chọn"
                        accessibleName: "Chọn số tài khoản " + row.modelData.accountNumber
                        enabled: table.selecting === ""
                        busy: table.selecting !== ""
                              && table.selecting === row.modelData.accountNumber
                        onTap: EKycStepTwoNotifier.selectSpecialAccount(row.modelData)
                    }
                }
            }
        }
    }
}
