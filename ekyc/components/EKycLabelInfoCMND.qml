import QtQuick
import QtQuick.Window

// The issuing place of an identity card, wrapped to a fixed width.
EKycLabelInfo {
    readonly property real screenWidth: Window.width > 0 ? Window.width : 390

    title: "Nơi cấp"
    contentColor: EKycColors.mainText
    wrapWidth: screenWidth - 96
}
