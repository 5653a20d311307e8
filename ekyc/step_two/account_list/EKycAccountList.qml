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

    // The number column is as wide as the longest number offered; the fee takes the rest. When
    // that leaves the fee too little room (long numbers on a narrow phone), each row shows its
    // fee under its number instead, so nothing ever overprints.
    readonly property int sideMargin: 12
    readonly property int gap: 8
    readonly property int buttonWidth: 64
    readonly property int iconWidth: 26
    readonly property int minFeeWidth: 96
    readonly property real numberWidth: {
        let widest = 0
        for (const account of rows)
            widest = Math.max(widest, numberMetrics.advanceWidth(account.accountNumber))
        // Never narrower than its heading, so short numbers keep "Số tài khoản" whole.
        return Math.ceil(Math.max(iconWidth + widest, headingMetrics.advanceWidth("Số tài khoản")))
    }
    readonly property real innerWidth: width - 2 * sideMargin
    readonly property bool stacked: numberWidth + minFeeWidth + buttonWidth + 2 * gap > innerWidth

    FontMetrics {
        id: numberMetrics
        font.family: Fonts.semibold
        font.pixelSize: 14
    }
    FontMetrics {
        id: headingMetrics
        font.family: Fonts.semibold
        font.pixelSize: 13
    }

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
                anchors.leftMargin: table.sideMargin
                anchors.rightMargin: table.sideMargin
                spacing: table.gap
                Repeater {
                    model: table.stacked ? ["Số tài khoản / Phí đăng ký", "Lựa chọn"]
                                         : ["Số tài khoản", "Phí đăng ký", "Lựa chọn"]
                    Text {
                        required property string modelData
                        required property int index
                        readonly property bool isChoice: modelData === "Lựa chọn"
                        readonly property bool isNumber: index === 0 && !table.stacked
                        Layout.preferredWidth: isChoice ? table.buttonWidth
                                                        : isNumber ? table.numberWidth : 1
                        Layout.fillWidth: !isChoice && !isNumber
                        horizontalAlignment: isChoice ? Text.AlignHCenter : Text.AlignLeft
                        elide: Text.ElideRight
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

                GridLayout {
                    id: cells
                    anchors.fill: parent
                    anchors.leftMargin: table.sideMargin
                    anchors.rightMargin: table.sideMargin
                    anchors.topMargin: 8
                    anchors.bottomMargin: 8
                    columnSpacing: table.gap
                    rowSpacing: 4

                    Row {
                        objectName: "ekycAccountNumber"
                        Layout.row: 0
                        Layout.column: 0
                        Layout.preferredWidth: table.numberWidth
                        Layout.fillWidth: table.stacked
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
                        objectName: "ekycAccountFees"
                        Layout.row: table.stacked ? 1 : 0
                        Layout.column: table.stacked ? 0 : 1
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
                        Layout.row: 0
                        Layout.column: table.stacked ? 1 : 2
                        Layout.rowSpan: table.stacked ? 2 : 1
                        Layout.preferredWidth: table.buttonWidth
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
