import QtQuick
import EKyc.Components

// A label and its value on one row: a bullet (unless told not to), the title, a red "(*)" when
// the value is required, and the value in bold. A title with a line break grows downwards; a value
// wider than what is left of the row wraps.
Row {
    id: row

    property string title
    property string content
    property bool required: false
    property bool noBullet: false

    spacing: 0

    EKycMediumText {
        visible: !row.noBullet
        text: "•"
        fontSize: 14
        fontWeight: Font.Bold
        wrapMode: Text.NoWrap
    }

    Item {
        visible: !row.noBullet
        width: 8
        height: 1
    }

    EKycMediumText {
        text: row.title
        fontSize: 14
        wrapMode: Text.NoWrap
    }

    Text {
        visible: row.required
        text: " (*)"
        color: EKycColors.error
        font.family: Fonts.medium
        font.pixelSize: 12
    }

    Item {
        visible: row.content !== ""
        width: 4
        height: 1
    }

    EKycMediumText {
        visible: row.content !== ""
        width: row.width > 0 ? Math.min(implicitWidth, Math.max(0, row.width - x)) : implicitWidth
        text: row.content
        fontSize: 14
        fontWeight: Font.Bold
    }
}
