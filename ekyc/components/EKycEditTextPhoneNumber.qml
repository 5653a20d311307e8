import QtQuick
import QtQuick.Controls.Basic
import EKyc.Components

// The phone field of step one: ten digits at most, its error from the state, a counter below.
Rectangle {
    id: control

    property string value
    property string errorText
    property var callback: null
    signal editTextLostFocus()

    readonly property alias field: input
    property bool applying: false

    color: "white"
    implicitHeight: column.implicitHeight

    function rebuild(newValue) {
        applying = true
        if (input.text !== newValue)
            input.text = newValue
        applying = false
    }

    Component.onCompleted: rebuild(value)

    Column {
        id: column
        width: parent.width
        spacing: 8

        EKycMediumText {
            width: parent.width
            text: "Nhập số điện thoại"
            fontSize: 14
        }

        EKycFieldBox {
            id: input
            objectName: "ekycPhoneField"
            width: parent.width
            hasError: control.errorText.length > 0
            placeholderText: "09xx xxx xxx"
            maximumLength: 10
            inputMethodHints: Qt.ImhDigitsOnly
            validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }

            onTextChanged: {
                if (control.applying || text.length >= 11)
                    return
                if (control.callback)
                    control.callback(text)
            }
            onActiveFocusChanged: {
                if (!activeFocus)
                    control.editTextLostFocus()
            }

            Accessible.name: "Nhập số điện thoại"
            Accessible.description: control.errorText.length > 0 ? control.errorText : counter.text
        }

        Text {
            objectName: "ekycPhoneError"
            width: parent.width
            visible: control.errorText.length > 0
            text: control.errorText
            color: EKycColors.error
            wrapMode: Text.Wrap
            font.family: Fonts.medium
            font.pixelSize: 12
        }

        Text {
            id: counter
            objectName: "ekycPhoneCounter"
            width: parent.width
            text: "Còn lại " + (10 - input.text.length) + "/10 số"
            color: EKycColors.mainText
            font.family: Fonts.medium
            font.pixelSize: 12
        }
    }
}
