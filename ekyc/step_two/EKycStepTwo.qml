import QtQuick
import QtQuick.Controls
import EKyc
import EKyc.Components
import EKyc.StepTwo.AccountList
import EKyc.StepTwo.SelectButtons

// Account number: the phone number, a special number found by its trailing digits, or none.
Page {
    id: screen
    objectName: "EKycStepTwo"

    property string lastStep

    readonly property string phoneWay: "SPECIAL_NUMBER_TYPE_PHONE_NUMBER"
    readonly property string tailWay: "SPECIAL_NUMBER_TYPE_TAIL_NUMBER"
    readonly property bool isTailWay: EKycStepTwoNotifier.specialNumberType === tailWay
    // The length ranges exist only once set up below; nothing reads them before.
    property bool ready: false

    background: Rectangle { color: "white" }

    Component.onCompleted: {
        EKycStepTwoNotifier.setLastStep(lastStep)
        EKycStepTwoNotifier.initTailNumberTypeDropDownButtonList()
        ready = true
    }

    // The field always shows the stored digits, with the cursor after them.
    function showTailNumber() {
        tailField.rebuild(EKycStepTwoNotifier.tailNumber, "")
        tailField.field.cursorPosition = tailField.field.text.length
    }

    Connections {
        target: EKycStepTwoNotifier
        function onChanged() { screen.showTailNumber() }
    }

    Connections {
        target: tailField.field
        function onActiveFocusChanged() {
            if (tailField.field.activeFocus)
                EKycStepTwoNotifier.setSpecialNumberType(screen.tailWay)
        }
    }

    EKycScrollPage {
        id: flick
        objectName: "stepTwo"
        contentHeight: Math.max(content.implicitHeight + 24, height)

        Column {
            id: content
            width: flick.width
            spacing: 14

            EKycBanner {
                width: parent.width
            }

            EKycStepIndicator {
                width: parent.width
                step: 2
                onBackPressed: Navigator.popPage()
            }

            Text {
                x: 18
                width: parent.width - 36
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Kelvora tặng bạn 1 số tài khoản như ý: số ngày sinh nhật, số điện thoại"
                color: EKycColors.mainText
                font.family: Fonts.medium
                font.pixelSize: 14
            }

            Text {
                id: feeLink
                objectName: "stepTwoFeeLink"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Chi tiết biểu phí"
                color: AppConfig.getColor
                font.family: Fonts.semibold
                font.pixelSize: 14
                font.underline: true

                EKycPressFeedback {
                    anchors.margins: -6
                    radius: 6
                    pressed: feeArea.pressed
                }

                MouseArea {
                    id: feeArea
                    anchors.fill: parent
                    anchors.margins: -12
                    onClicked: {
                        flick.dropFocus()
                        FeeDetailModalNotifier.showFeeDetailModal()
                    }
                }
                Accessible.role: Accessible.Link
                Accessible.name: text
            }

            EKycRadio {
                objectName: "stepTwoPhoneRadio"
                x: 16
                width: parent.width - 32
                label: "Tôi muốn chọn số điện thoại làm số tài khoản"
                isSelected: !screen.isTailWay
                onTap: {
                    flick.dropFocus()
                    EKycStepTwoNotifier.setSpecialNumberType(screen.phoneWay)
                    EKycStepTwoNotifier.clearSearchWhenSelectPhoneNumber()
                }
            }

            EKycEditText {
                objectName: "stepTwoPhone"
                x: 16
                width: parent.width - 32
                enabled: false
                value: EKycStepOneNotifier.phoneNumber
                accessibleName: "Số điện thoại làm số tài khoản"
            }

            EKycRadio {
                objectName: "stepTwoTailRadio"
                x: 16
                width: parent.width - 32
                label: "Chọn đuôi số tài khoản mong muốn"
                isSelected: screen.isTailWay
                onTap: EKycStepTwoNotifier.setSpecialNumberType(screen.tailWay)
            }

            EKycEditText {
                id: tailField
                objectName: "stepTwoTail"
                x: 16
                width: parent.width - 32
                value: EKycStepTwoNotifier.tailNumber
                hintText: "Ví dụ: 686868"
                accessibleName: "Đuôi số tài khoản mong muốn"
                maxLength: 15
                currentTextInputType: Qt.ImhDigitsOnly
                validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
                callback: text => {
                    EKycStepTwoNotifier.setTailNumber(text)
                    EKycStepTwoNotifier.setSelectedTailNumberType(
                        EKycStepTwoNotifier.tailNumberTypeForLength(text.length))
                }
            }

            Text {
                x: 16
                width: parent.width - 32
                wrapMode: Text.Wrap
                text: "Nhập dãy số từ 3 đến 15 ký tự "
                color: EKycColors.labelText
                font.family: Fonts.medium
                font.pixelSize: 12
            }

            Loader {
                objectName: "stepTwoLengthChooser"
                x: 16
                width: parent.width - 32
                active: screen.ready && screen.isTailWay
                visible: active
                sourceComponent: Column {
                    spacing: 8

                    EKycMediumText {
                        width: parent.width
                        text: "Chọn độ dài số tài khoản"
                        fontSize: 14
                    }

                    EKycDropDownButton {
                        width: parent.width
                        items: EKycStepTwoNotifier.tailNumberTypes
                        selectedIndex: EKycStepTwoNotifier.selectedTailNumberType
                        onChanged: id => EKycStepTwoNotifier.setSelectedTailNumberType(id)
                    }
                }
            }

            Item { width: 1; height: 4 }

            EKycButtonAction {
                objectName: "stepTwoSubmit"
                x: 16
                width: parent.width - 32
                title: screen.isTailWay ? "Tìm kiếm" : "Tiếp tục"
                isEnable: true
                isLoading: EKycStepTwoNotifier.isLoading
                onPressed: {
                    flick.dropFocus()
                    EKycStepTwoNotifier.searchSpecialAccount()
                }
            }

            EKycStepTwoSelectButtons {
                x: 16
                width: parent.width - 32
                visible: models.length > 0
                models: EKycStepTwoNotifier.selectButtonModels
                selectedId: EKycStepTwoNotifier.selectedEKycStepTwoSelectButtonIndex
                onTapped: model => EKycStepTwoNotifier.setSelectedEKycStepTwoSelectButtonIndex(
                              model.id)
            }

            EKycAccountList {
                x: 18
                width: parent.width - 36
                viewport: flick
            }

            Item {
                objectName: "stepTwoDecline"
                width: parent.width
                height: 44

                Row {
                    id: declineRow
                    objectName: "stepTwoDeclineLink"
                    anchors.centerIn: parent
                    spacing: 4
                    visible: !EKycStepTwoNotifier.isLoadingUnselectedAccount

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Tôi không muốn sử dụng số đẹp"
                        color: EKycColors.labelText
                        font.family: Fonts.medium
                        font.pixelSize: 14
                    }
                    Image {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 16
                        height: 16
                        sourceSize: Qt.size(16, 16)
                        source: "qrc:/EKyc/assets/step_two/ic_arrow_right.svg"
                    }
                }

                EKycPressFeedback {
                    anchors.fill: undefined
                    anchors.centerIn: parent
                    width: declineRow.width + 16
                    height: parent.height
                    radius: 6
                    pressed: declineArea.pressed
                }

                // Covers the text and the arrow alike.
                MouseArea {
                    id: declineArea
                    anchors.centerIn: parent
                    width: 280
                    height: parent.height
                    enabled: !EKycStepTwoNotifier.isLoadingUnselectedAccount
                    onClicked: {
                        flick.dropFocus()
                        EKycStepTwoNotifier.uselectedSpecialAccount()
                    }
                    Accessible.role: Accessible.Link
                    Accessible.name: "Tôi không muốn sử dụng số đẹp"
                }

                EKycBusyIndicator {
                    objectName: "stepTwoDeclineBusy"
                    anchors.centerIn: parent
                    width: 22
                    height: 22
                    visible: EKycStepTwoNotifier.isLoadingUnselectedAccount
                    color: AppConfig.getColor
                    trackColor: EKycColors.fieldFill
                }
            }
        }
    }
}
