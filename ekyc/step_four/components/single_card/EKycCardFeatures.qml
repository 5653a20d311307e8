import QtQuick
import EKyc.Components

// A card's feature blocks in their order: the bank's small icon with the block's heading, then
// a bold bullet per line, and a gap after each block. A card without blocks shows nothing.
Column {
    id: features

    // An EKycCard as QML reads it; only its "descriptionNew" is shown.
    property var card: ({})

    spacing: 0

    Repeater {
        model: features.card && features.card.descriptionNew ? features.card.descriptionNew : []

        Column {
            required property var modelData
            width: features.width
            spacing: 4
            bottomPadding: 12

            Row {
                width: parent.width
                spacing: 8

                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    sourceSize: Qt.size(32, 32)
                    source: "qrc:/EKyc/assets/step_four/kelvora_icon.svg"
                }

                EKycMediumText {
                    width: parent.width - 24
                    text: modelData.title || ""
                    color: EKycColors.mainText
                    fontSize: 14
                    fontWeight: Font.Bold
                }
            }

            Repeater {
                model: modelData.content || []

                Row {
                    required property var modelData
                    width: parent.width
                    spacing: 6

                    EKycMediumText {
                        text: "•"
                        fontSize: 14
                        fontWeight: Font.Bold
                        wrapMode: Text.NoWrap
                    }

                    EKycMediumText {
                        width: parent.width - 14
                        text: modelData
                        fontSize: 14
                    }
                }
            }
        }
    }
}
