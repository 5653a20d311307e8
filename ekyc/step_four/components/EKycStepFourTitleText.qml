import QtQuick
import EKyc
import EKyc.Components

// A section title of step four: bold, in the brand colour.
Text {
    property real fontSize: 14
    property int textAlign: Text.AlignLeft

    color: AppConfig.getColor
    font.family: Fonts.medium
    font.bold: true
    font.pixelSize: fontSize
    horizontalAlignment: textAlign
    wrapMode: Text.Wrap
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
