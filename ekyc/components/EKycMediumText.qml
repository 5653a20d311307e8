import QtQuick
import EKyc.Components

// The standard grey label text.
Text {
    property real fontSize: 14
    property int fontWeight: Font.Normal
    // "normal" or "italic"
    property string fontStyle: "normal"
    property int textAlign: Text.AlignLeft

    color: EKycColors.labelText
    font.family: Fonts.medium
    font.pixelSize: fontSize
    font.weight: fontWeight
    font.italic: fontStyle === "italic"
    horizontalAlignment: textAlign
    wrapMode: Text.Wrap
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
