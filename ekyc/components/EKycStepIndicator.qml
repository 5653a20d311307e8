import QtQuick
import QtQuick.Shapes
import EKyc

// Progress through the four steps and success, the step's title and the back arrow.
Column {
    id: indicator
    objectName: "ekycStepIndicator"

    property int step: 1
    signal backPressed()

    readonly property var titles: ["Bước 1: Thông tin cơ bản",
        "Bước 2: Chọn số tài khoản mong muốn",
        "Bước 3: Chụp CMND/ CCCD và quay video",
        "Bước 4: Thông tin bổ sung và dịch vụ",
        "Thành công"]
    readonly property string title: step >= 1 && step <= 5 ? titles[step - 1] : ""

    spacing: 12

    Row {
        anchors.horizontalCenter: parent.horizontalCenter

        Repeater {
            model: 5

            Row {
                id: stage
                required property int index
                readonly property bool active: indicator.step >= index + 1
                readonly property color tint: active ? AppConfig.getColor : EKycColors.inactiveStep

                Rectangle {
                    objectName: "ekycStepLine" + (stage.index + 1)
                    visible: stage.index > 0
                    anchors.verticalCenter: parent.verticalCenter
                    width: 28
                    height: 1
                    color: stage.active ? AppConfig.getColor : EKycColors.hintText
                }

                Rectangle {
                    objectName: "ekycStepCircle" + (stage.index + 1)
                    width: 22
                    height: 22
                    radius: 11
                    color: stage.tint
                    border.color: stage.tint
                    border.width: 1

                    Text {
                        anchors.centerIn: parent
                        text: stage.index + 1
                        color: "white"
                        font.family: Fonts.medium
                        font.pixelSize: 12
                    }
                }
            }
        }
    }

    Item {
        width: indicator.width
        height: Math.max(44, titleText.implicitHeight)

        Text {
            id: titleText
            objectName: "ekycStepTitle"
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 48
            anchors.rightMargin: 48
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: indicator.title
            color: AppConfig.getColor
            font.family: Fonts.semibold
            font.pixelSize: 16
            font.weight: 600
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        // A 24 x 24 arrow inside a finger-sized tap area.
        Item {
            id: back
            objectName: "ekycStepBack"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            height: 44

            // Drawn like ic_back.svg rather than read from it: this arrow is on the first screen,
            // and reading any picture file makes Qt load every image-format plugin it has.
            Shape {
                anchors.centerIn: parent
                width: 24
                height: 24
                antialiasing: true
                opacity: backArea.pressed ? 0.5 : 1

                ShapePath {
                    strokeColor: "#2B343D"
                    strokeWidth: 2.2
                    fillColor: "transparent"
                    capStyle: ShapePath.RoundCap
                    joinStyle: ShapePath.RoundJoin
                    startX: 15.5
                    startY: 4.5
                    PathLine { x: 8; y: 12 }
                    PathLine { x: 15.5; y: 19.5 }
                }
            }

            MouseArea {
                id: backArea
                anchors.fill: parent
                onClicked: indicator.backPressed()
            }

            Accessible.role: Accessible.Button
            Accessible.name: "Quay lại"
            Accessible.onPressAction: indicator.backPressed()
        }
    }
}
