import QtQuick
import EKyc.Components

// The shared shape of the titles with an icon: the icon, an 8-point gap, the title and, for some,
// an addition in italics.
Row {
    id: row

    property string title
    property string addition
    property url icon
    property real iconWidth: 16
    property real iconHeight: 16

    spacing: 8

    Image {
        anchors.verticalCenter: parent.verticalCenter
        width: row.iconWidth
        height: row.iconHeight
        sourceSize: Qt.size(row.iconWidth * 2, row.iconHeight * 2)
        source: row.icon
        fillMode: Image.PreserveAspectFit
    }

    EKycMediumText {
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, Math.max(0, row.width - row.iconWidth - row.spacing))
        textFormat: Text.StyledText
        text: row.addition === "" ? row.title : row.title + "<i>" + row.addition + "</i>"
        fontSize: 14
        Accessible.name: row.title + row.addition
    }
}
