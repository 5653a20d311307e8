import QtQuick
import EKyc
import EKyc.Components

// Running text with links inside it. The words flow as wrapped text would, and each link is an
// item of its own, so a finger, a screen reader and a test driver each find it, and it shows
// when it is pressed.
Flow {
    id: paragraph

    // Pieces in reading order: {text} for plain text, {text, link} for a link named `link`.
    property var parts: []
    property real fontSize: 14
    property color textColor: EKycColors.mainText
    // Links are named namePrefix + the link's name.
    property string namePrefix
    signal linkActivated(string link)

    // One entry per word (with the blank after it) or per link; a link's leading blank stays
    // plain text, so the underline starts at its first letter.
    readonly property var tokens: {
        const out = []
        for (const part of parts) {
            const text = part.text || ""
            if (!part.link) {
                for (const word of text.match(/\s+|\S+\s*/g) || [])
                    out.push({ text: word, link: "" })
                continue
            }
            const lead = text.match(/^\s*/)[0]
            if (lead.length > 0)
                out.push({ text: lead, link: "" })
            out.push({ text: text.substring(lead.length), link: part.link })
        }
        return out
    }

    // A screen reader reads the paragraph whole, and each link on its own.
    Accessible.role: Accessible.StaticText
    Accessible.name: parts.map(part => part.text || "").join("")

    Repeater {
        model: paragraph.tokens

        Text {
            id: token
            required property var modelData
            readonly property bool isLink: modelData.link !== ""

            objectName: isLink ? paragraph.namePrefix + modelData.link : ""
            text: modelData.text
            color: isLink ? AppConfig.getColor : paragraph.textColor
            font.family: Fonts.medium
            font.pixelSize: paragraph.fontSize
            font.underline: isLink
            opacity: area.pressed ? 0.5 : 1

            MouseArea {
                id: area
                anchors.fill: parent
                anchors.margins: -4
                enabled: token.isLink
                visible: token.isLink
                onClicked: paragraph.linkActivated(token.modelData.link)
            }
            Accessible.ignored: !isLink
            Accessible.role: Accessible.Link
            Accessible.name: text.trim()
            Accessible.onPressAction: if (isLink) paragraph.linkActivated(modelData.link)
        }
    }
}
