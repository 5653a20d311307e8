import QtQuick
import EKyc.Components

// A grey title over its value.
Column {
    id: info

    property string title
    property string content
    property color contentColor: EKycColors.mainText
    // When set, both lines wrap at this width; otherwise the pair is as wide as its widest line.
    property real wrapWidth: -1

    spacing: 8

    Text {
        width: info.wrapWidth > 0 ? info.wrapWidth : implicitWidth
        text: info.title
        color: EKycColors.hintText
        wrapMode: Text.Wrap
        font.family: Fonts.medium
        font.pixelSize: 14
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Text {
        width: info.wrapWidth > 0 ? info.wrapWidth : implicitWidth
        text: info.content
        color: info.contentColor
        wrapMode: Text.Wrap
        font.family: Fonts.medium
        font.pixelSize: 14
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
