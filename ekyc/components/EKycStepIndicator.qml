import QtQuick
import EKyc
import EKyc.Components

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
            // Inert, and drawn faded, while a request that commits something runs here.
            enabled: !Navigator.leavingHeld
            opacity: enabled ? 1 : 0.4

            // Drawn like ic_back.svg (two strokes 2.2 wide with round ends, from (15.5, 4.5) to
            // (8, 12) and on to (15.5, 19.5) in 24 x 24) rather than read from it: this arrow is on
            // the first screen, and reading any picture file makes Qt load every image-format
            // plugin it has, as drawing a path would load the shapes module.
            Item {
                anchors.centerIn: parent
                width: 24
                height: 24
                opacity: backArea.pressed ? 0.5 : 1

                // Each stroke: 7.5 * sqrt(2) long plus its round caps, centred on its segment.
                Rectangle {
                    x: 11.75 - width / 2
                    y: 8.25 - height / 2
                    width: 7.5 * Math.SQRT2 + 2.2
                    height: 2.2
                    radius: 1.1
                    rotation: -45
                    antialiasing: true
                    color: "#2B343D"
                }
                Rectangle {
                    x: 11.75 - width / 2
                    y: 15.75 - height / 2
                    width: 7.5 * Math.SQRT2 + 2.2
                    height: 2.2
                    radius: 1.1
                    rotation: 45
                    antialiasing: true
                    color: "#2B343D"
                }
            }

            MouseArea {
                id: backArea
                anchors.fill: parent
                onClicked: indicator.backPressed()
            }

            Accessible.role: Accessible.Button
            Accessible.name: "Quay lại"
            Accessible.onPressAction: if (back.enabled) indicator.backPressed()
        }
    }
}
