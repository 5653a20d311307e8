import QtQuick
import EKyc

// The six code boxes in a row. Focus moves on with each digit and back with each deletion; the
// code the OTP state holds is always the boxes' digits in box order, so the code sent is the one
// the customer sees (however he moved between the boxes).
Row {
    id: row

    readonly property int count: 6

    spacing: 8

    function box(index) {
        return repeater.itemAt(index)
    }
    function focusBox(index) {
        const target = box(index)
        if (target)
            target.takeFocus()
    }

    // `edited` is the text box `index` reports: its own text property may not have caught up
    // while its edit is being reported.
    function shownCode(index, edited) {
        let code = ""
        for (let i = 0; i < count; ++i)
            code += i === index ? edited : box(i).text
        return code
    }

    function boxChanged(index, text) {
        EKycOTPNotifier.setOtpFromBoxes(shownCode(index, text))
        if (text.length === 1 && index < count - 1)
            focusBox(index + 1)
        else if (text.length === 0 && index > 0)
            focusBox(index - 1)
    }

    // A pasted code replaces the whole code, whichever box it was pasted into: its first six
    // digits fill the boxes from the first one.
    function pasteCode(digits) {
        const code = digits.substring(0, count)
        for (let i = 0; i < count; ++i)
            box(i).setText(i < code.length ? code[i] : "")
        EKycOTPNotifier.setOtpFromBoxes(shownCode(-1, ""))
        focusBox(Math.min(code.length, count - 1))
    }

    // When the state drops the code (a refused code, "Quay lại"), the boxes start over.
    Connections {
        target: EKycOTPNotifier
        function onChanged() {
            if (EKycOTPNotifier.otp !== "")
                return
            let cleared = false
            for (let i = 0; i < row.count; ++i) {
                const b = row.box(i)
                if (b && b.text !== "") {
                    b.setText("")
                    cleared = true
                }
            }
            if (cleared)
                row.focusBox(0)
        }
    }

    Repeater {
        id: repeater
        model: row.count

        EKycOTPEditText {
            required property int index
            objectName: "otpBox" + (index + 1)
            accessibleName: "Ô mã OTP " + (index + 1)
            // Only the first box starts with a digit, and it is read once.
            initialText: index === 0 ? EKycOTPNotifier.firstDigit : ""
            onChanged: text => row.boxChanged(index, text)
            onPasted: digits => row.pasteCode(digits)
        }
    }

    Component.onCompleted: focusBox(0)
}
