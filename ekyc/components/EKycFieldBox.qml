import QtQuick
import QtQuick.Controls.Basic
import EKyc.Components

// The look shared by the module's text fields: grey fill, rounded, red border on error.
TextField {
    id: field

    property bool hasError: false

    implicitHeight: 48
    leftPadding: 12
    rightPadding: 12
    color: EKycColors.mainText
    placeholderTextColor: EKycColors.hintText
    font.family: Fonts.medium
    font.pixelSize: 14
    selectByMouse: true
    persistentSelection: false

    background: Rectangle {
        radius: 8
        color: EKycColors.fieldFill
        border.width: 1
        border.color: !field.activeFocus && field.hasError ? EKycColors.error : "white"
    }

    Accessible.role: Accessible.EditableText
}
