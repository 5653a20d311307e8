import QtQuick
import QtQuick.Shapes

// A box with a dotted light-grey border and a translucent grey fill around its content.
Item {
    id: box

    default property alias content: column.data
    property real padding: 12

    implicitHeight: column.implicitHeight + 2 * padding

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: "#0D000000"
    }

    Shape {
        anchors.fill: parent

        ShapePath {
            strokeColor: "#FFC4C9CC"
            strokeWidth: 1
            strokeStyle: ShapePath.DashLine
            dashPattern: [1, 3]
            fillColor: "transparent"
            startX: 0.5
            startY: 0.5
            PathLine { x: box.width - 0.5; y: 0.5 }
            PathLine { x: box.width - 0.5; y: box.height - 0.5 }
            PathLine { x: 0.5; y: box.height - 0.5 }
            PathLine { x: 0.5; y: 0.5 }
        }
    }

    Column {
        id: column
        x: box.padding
        y: box.padding
        width: box.width - 2 * box.padding
        spacing: 0
    }
}
