import QtQuick

// A dashed line across the available width: one 5-pixel dash per 10 pixels, evenly spread.
Item {
    id: line
    objectName: "ekycDashedSeperator"

    readonly property int dashCount: Math.floor(width / 10)

    implicitHeight: 1

    Repeater {
        model: line.dashCount

        Rectangle {
            required property int index
            x: line.dashCount > 1 ? index * (line.width - 5) / (line.dashCount - 1) : 0
            width: 5
            height: 1
            color: EKycColors.dash
        }
    }
}
