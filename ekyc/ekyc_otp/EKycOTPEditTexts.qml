import QtQuick
import EKyc

// The six code boxes in a row. Focus moves on with each digit and back with each deletion; the
// code itself is collected by the OTP state in typing order, not read back from the boxes.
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

    function boxChanged(index, text) {
        if (text.length === 1) {
            EKycOTPNotifier.setOtp(text)
            if (index < count - 1)
                focusBox(index + 1)
        } else if (text.length === 0) {
            EKycOTPNotifier.subStractOtp()
            if (index > 0)
                focusBox(index - 1)
        }
    }

    // A pasted code replaces the whole code, whichever box it was pasted into: its first six
    // digits fill the boxes from the first one and reach the OTP state in order.
    function pasteCode(digits) {
        const code = digits.substring(0, count)
        while (EKycOTPNotifier.otp.length > 0)
            EKycOTPNotifier.subStractOtp()
        for (let i = 0; i < count; ++i)
            box(i).setText(i < code.length ? code[i] : "")
        for (let i = 0; i < code.length; ++i)
            EKycOTPNotifier.setOtp(code[i])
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
