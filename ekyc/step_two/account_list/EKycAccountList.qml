import QtQuick
import QtQuick.Layouts
import EKyc
import EKyc.Components

// The offered numbers of the selected length, each with its fee and a "Chọn" button. The rows
// come from a list model and only those inside the page's visible area are made, so an offer of
// thousands of numbers costs no more than a screenful.
Rectangle {
    id: table
    objectName: "ekycAccountList"

    // The scrolling page the table lies in; without one every row is made.
    property Flickable viewport: null

    readonly property var rows: EKycStepTwoNotifier.accountRows
    readonly property string selecting: EKycStepTwoNotifier.selectingAccountNumber

    // The number column is as wide as the longest number offered; the fee takes the rest. When
    // that leaves the fee too little room (long numbers on a narrow phone), each row shows its
    // fee under its number instead, so nothing ever overprints.
    readonly property int sideMargin: 12
    readonly property int gap: 8
    readonly property int buttonWidth: 64
    readonly property int iconWidth: 26
    readonly property int minFeeWidth: 96
    // Numbers are drawn in lining figures of one width, so the longest is the widest.
    readonly property real numberWidth: Math.ceil(Math.max(
        iconWidth + numberMetrics.advanceWidth(rows.longestNumber),
        headingMetrics.advanceWidth("Số tài khoản")))
    readonly property real innerWidth: width - 2 * sideMargin
    readonly property bool stacked: numberWidth + minFeeWidth + buttonWidth + 2 * gap > innerWidth
    // Every row is as tall as the others, so the table knows its height without making them.
    readonly property int rowHeight: stacked ? 84 : 60
    readonly property int headerHeight: 40
    readonly property real rowsHeight: rows.count * rowHeight

    // The stretch of the rows the page shows, in the rows' own coordinates.
    readonly property real topInPage: {
        // Followed through the table's place and the page's size, which move it.
        y; height; viewport ? viewport.contentHeight : 0
        return viewport ? table.mapToItem(viewport.contentItem, 0, 0).y + headerHeight : 0
    }
    readonly property real windowTop: viewport
        ? Math.max(0, Math.min(rowsHeight, viewport.contentY - topInPage)) : 0
    readonly property real windowHeight: viewport
        ? Math.max(0, Math.min(rowsHeight - windowTop, viewport.height)) : rowsHeight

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

    visible: rows.total > 0
    implicitHeight: visible ? headerHeight + rowsHeight : 0
    radius: 10
    color: "white"
    border.color: EKycColors.dash
    border.width: 1
    clip: true

    Item {
        id: body
        anchors.fill: parent

        Rectangle {
            width: parent.width
            height: table.headerHeight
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

        ListView {
            id: rowList
            objectName: "ekycAccountRows"
            y: table.headerHeight + table.windowTop
            width: parent.width
            height: table.windowHeight
            interactive: false
            clip: true
            // A screen below and above stays made, so a scroll shows rows at once.
            cacheBuffer: table.viewport ? table.viewport.height : 0
            model: table.rows
            // The rows of a new offer or of the stretch scrolled to are made at once, not at the
            // next frame, so they are there for a tap (and a screen reader) as soon as they show.
            onCountChanged: forceLayout()
            onHeightChanged: forceLayout()
            onContentYChanged: forceLayout()
            // The list shows the stretch of the rows the page scrolled to.
            Binding on contentY {
                value: table.windowTop
                restoreMode: Binding.RestoreNone
            }

            delegate: Rectangle {
                id: row
                required property string accountNumber
                required property string fee
                required property string feeOrigional
                required property int index
                objectName: "ekycAccountRow" + accountNumber
                width: rowList.width
                height: table.rowHeight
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
                            text: row.accountNumber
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
                            text: row.fee === "0"
                                  ? "Miễn phí"
                                  : EKycStepTwoNotifier.formatPrice(row.fee)
                            color: AppConfig.getColor
                            wrapMode: Text.Wrap
                            font.family: Fonts.semibold
                            font.pixelSize: 13
                        }
                        Text {
                            objectName: "ekycAccountFeeOrigional"
                            width: parent.width
                            text: EKycStepTwoNotifier.formatPrice(row.feeOrigional)
                            color: EKycColors.labelText
                            wrapMode: Text.Wrap
                            font.family: Fonts.medium
                            font.pixelSize: 12
                            font.strikeout: true
                        }
                    }

                    EKycAccountListButton {
                        objectName: "ekycAccountChoose" + row.accountNumber
                        Layout.row: 0
                        Layout.column: table.stacked ? 1 : 2
                        Layout.rowSpan: table.stacked ? 2 : 1
                        Layout.preferredWidth: table.buttonWidth
                        Layout.alignment: Qt.AlignVCenter
                        label: "Chọn"
                        accessibleName: "Chọn số tài khoản " + row.accountNumber
                        enabled: table.selecting === ""
                        busy: table.selecting !== ""
                              && table.selecting === row.accountNumber
                        onTap: EKycStepTwoNotifier.selectSpecialAccount(table.rows.get(row.index))
                    }
                }
            }
        }
    }
}
