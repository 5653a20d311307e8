import QtQuick
import QtQuick.Shapes

// Paints the four corners outside a rounded rectangle in the ground colour, so a picture
// below it shows with rounded corners (no masking effects in this Qt).
Shape {
    id: corners

    property real radius: 8
    property color groundColor: "white"

    readonly property real r: Math.min(radius, width / 2, height / 2)

    ShapePath {
        strokeWidth: -1
        fillColor: corners.groundColor
        fillRule: ShapePath.OddEvenFill
        PathSvg {
            path: {
                const w = corners.width, h = corners.height, r = corners.r
                return "M0,0 H" + w + " V" + h + " H0 Z "
                     + "M" + r + ",0 H" + (w - r) + " A" + r + "," + r + " 0 0 1 " + w + "," + r
                     + " V" + (h - r) + " A" + r + "," + r + " 0 0 1 " + (w - r) + "," + h
                     + " H" + r + " A" + r + "," + r + " 0 0 1 0," + (h - r)
                     + " V" + r + " A" + r + "," + r + " 0 0 1 " + r + ",0 Z"
            }
        }
    }
}
