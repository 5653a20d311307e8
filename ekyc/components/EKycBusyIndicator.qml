import QtQuick
import QtQuick.Shapes

// A small spinning arc on a white track: the busy state of the primary button.
Item {
    id: busy
    implicitWidth: 22
    implicitHeight: 22

    property color color: EKycColors.busy
    property color trackColor: "white"
    property real stroke: 2

    Shape {
        id: shape
        anchors.fill: parent

        ShapePath {
            strokeColor: busy.trackColor
            strokeWidth: busy.stroke
            fillColor: "transparent"
            PathAngleArc {
                centerX: busy.width / 2
                centerY: busy.height / 2
                radiusX: (busy.width - busy.stroke) / 2
                radiusY: (busy.height - busy.stroke) / 2
                startAngle: 0
                sweepAngle: 360
            }
        }
        ShapePath {
            strokeColor: busy.color
            strokeWidth: busy.stroke
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: busy.width / 2
                centerY: busy.height / 2
                radiusX: (busy.width - busy.stroke) / 2
                radiusY: (busy.height - busy.stroke) / 2
                startAngle: -90
                sweepAngle: 270
            }
        }

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: busy.visible
        }
    }

    Accessible.role: Accessible.Animation
    Accessible.name: "Đang xử lý"
}
