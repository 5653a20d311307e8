import QtQuick
import EKyc.Components

// One code box: a single centred digit. Reports the customer's edits only, never its own.
Rectangle {
    id: box

    property string initialText
    // What a screen reader calls the box ("Ô mã OTP 1" …).
    property string accessibleName
    // The box's whole text after each edit of one character.
    signal changed(string text)
    // Several characters arrived at once (a paste); the box itself is left as it was.
    signal pasted(string digits)

    readonly property string text: input.text
    property string _previous

    function setText(value) {
        input.text = value
        _previous = value
    }
    function takeFocus() {
        input.forceActiveFocus()
    }

    width: 45
    height: 48
    radius: 8
    color: EKycColors.fieldFill
    border.color: "white"
    border.width: 1

    TextInput {
        id: input
        objectName: box.objectName + "Input"
        anchors.fill: parent
        horizontalAlignment: TextInput.AlignHCenter
        verticalAlignment: TextInput.AlignVCenter
        color: EKycColors.mainText
        font.family: Fonts.medium
        font.pixelSize: 14
        inputMethodHints: Qt.ImhDigitsOnly
        // The desktop keyboard ignores the hint, so the digits rule is enforced here.
        validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
        selectByMouse: true
        clip: true
        Accessible.role: Accessible.EditableText
        Accessible.name: box.accessibleName

        Component.onCompleted: box.setText(box.initialText)

        onTextEdited: {
            if (text.length <= 1) {
                box._previous = text
                box.changed(text)
            } else if (text.length - box._previous.length <= 1) {
                // A digit typed into a full box is refused, as a one-character field would.
                text = box._previous
            } else {
                const digits = text
                text = box._previous
                box.pasted(digits)
            }
        }
    }
}
