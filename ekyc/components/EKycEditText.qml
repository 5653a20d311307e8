import QtQuick
import QtQuick.Controls.Basic
import EKyc.Components

// A labelled text field that keeps its own copy of the error it was given until the text changes.
Column {
    id: control

    property string value
    property string title
    property string subTitle
    property string hintText
    property string errorText
    // What a screen reader calls the field; fields without a title name themselves.
    property string accessibleName: title.length > 0 ? title : hintText
    // Counted in whole characters: an emoji or a letter with its accents is one.
    property int maxLength: 200
    property int currentTextInputType: Qt.ImhNone
    // Keyboard hints filter nothing on a desktop: digits-only fields pass a validator.
    property var validator: null
    // Called with the whole new text after every change.
    property var callback: null
    signal editTextLostFocus()

    property string ownError: ""
    readonly property alias field: input
    property bool applying: false
    // The text before the latest edit, from which an edit past the limit is cut back.
    property string accepted: ""

    spacing: 8

    // Shows the state again as a freshly created field would: its value and its error.
    function rebuild(newValue, newError) {
        applying = true
        if (input.text !== newValue)
            input.text = newValue
        accepted = input.text
        applying = false
        ownError = newError === undefined ? errorText : newError
    }

    Component.onCompleted: rebuild(value, errorText)

    EKycMediumText {
        width: parent.width
        visible: control.title.length > 0
        text: control.title
        fontSize: 14
    }

    EKycFieldBox {
        id: input
        objectName: "ekycEditTextField"
        width: parent.width
        hasError: control.ownError.length > 0
        placeholderText: control.hintText
        inputMethodHints: control.currentTextInputType
        validator: control.validator
        readOnly: !control.enabled

        onTextChanged: {
            if (control.applying)
                return
            const kept = TextLimit.edit(control.accepted, text, control.maxLength)
            if (kept !== text) {
                // Shown cut first; the change that follows reports the text that is kept.
                const cursor = Math.max(0, cursorPosition - (text.length - kept.length))
                text = kept
                cursorPosition = cursor
                return
            }
            control.accepted = text
            control.ownError = ""
            if (control.callback)
                control.callback(text)
        }
        onActiveFocusChanged: {
            if (!activeFocus)
                control.editTextLostFocus()
        }

        Accessible.name: control.accessibleName
        Accessible.description: control.ownError.length > 0 ? control.ownError : control.subTitle
    }

    Text {
        objectName: "ekycEditTextError"
        width: parent.width
        visible: control.ownError.length > 0
        text: control.ownError
        color: EKycColors.error
        wrapMode: Text.Wrap
        font.family: Fonts.medium
        font.pixelSize: 12
    }

    Text {
        objectName: "ekycEditTextSubTitle"
        width: parent.width
        visible: control.ownError.length === 0 && control.subTitle.length > 0
        text: control.subTitle
        color: EKycColors.mainText
        wrapMode: Text.Wrap
        font.family: Fonts.medium
        font.pixelSize: 12
    }
}
