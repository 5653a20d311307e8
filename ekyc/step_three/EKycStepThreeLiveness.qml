import QtQuick
import QtQuick.Controls
import EKyc
import EKyc.Components

// The face video: the front camera behind an oval veil, the guide's speech bubble with what the
// face checks see, and the record button that only a clear, large enough face enables. While it
// records the bubble asks for the head turns and the countdown runs down from 00:07.
Page {
    id: screen
    objectName: "EKycStepThreeLiveness"

    // The camera, face checks and countdown of this screen; made once the page exists.
    property var liveness: null
    readonly property int buttonState: EKycStepThreeLivenessNotifier.saptureButtonState
    readonly property bool noCamera: liveness !== null && !liveness.hasCamera
    // The face checks cannot run (their model files are missing or unfit): filming never starts.
    readonly property string unavailableText: liveness !== null ? liveness.unavailableMessage : ""
    readonly property bool cannotFilm: noCamera || unavailableText !== ""

    // What the bottom block needs below the preview's upper part.
    readonly property real bottomHeight: countdownText.implicitHeight + 6 + 16 + 80 + 32
                                         + (cannotFilm ? noCameraText.implicitHeight + 8 : 0)
                                         + Platform.bottomInset

    background: Rectangle { color: "black" }

    Component.onCompleted: {
        liveness = EKycStepThreeLivenessNotifier.createLiveness(screen)
        setUpChecks()
    }
    onWidthChanged: setUpChecks()
    onHeightChanged: setUpChecks()

    // At the first layout that has a size; the liveness object ignores later calls.
    function setUpChecks() {
        if (liveness && width > 0 && height > 0)
            liveness.initVARNELSDK(width, height)
    }

    EKycCameraPreview {
        objectName: "livenessPreview"
        anchors.fill: parent
        visible: screen.liveness !== null && screen.liveness.isCameraReady
        controller: screen.liveness ? screen.liveness.controller : null
    }

    Image {
        objectName: "livenessFaceOverlay"
        anchors.fill: parent
        fillMode: Image.Stretch
        sourceSize: Qt.size(width * 2, height * 2)
        source: "qrc:/EKyc/assets/step_three/liveness_face_bg.svg"
    }

    Flickable {
        id: flick
        objectName: "liveness"
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, top.y + top.height + 24 + screen.bottomHeight)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: top
            objectName: "livenessTop"
            x: (flick.width - width) / 2
            y: 68
            width: Math.min(296, flick.width - 16)
            spacing: 4

            Item {
                width: parent.width
                height: 16

                EKycStepThreePressable {
                    objectName: "livenessClose"
                    // A 60 x 60 touch area around the 16-high cross.
                    x: -22
                    y: -22
                    width: 60
                    height: 60
                    radius: 30
                    accessibleName: "Đóng"
                    // Inert while the video is sent: its answer must reach this screen.
                    enabled: !Navigator.leavingHeld
                    opacity: enabled ? 1 : 0.4
                    onTapped: screen.liveness.close()

                    Image {
                        anchors.centerIn: parent
                        width: 16
                        height: 16
                        sourceSize: Qt.size(48, 48)
                        source: "qrc:/EKyc/assets/step_three/ic_x.svg"
                    }
                }
            }

            Item {
                objectName: "livenessBubble"
                width: parent.width
                height: 105

                Image {
                    anchors.fill: parent
                    fillMode: Image.Stretch
                    sourceSize: Qt.size(592, 210)
                    source: "qrc:/EKyc/assets/step_three/bg_liveness_msg.svg"
                }

                Row {
                    width: parent.width
                    height: 90
                    spacing: 8

                    Item { width: 0; height: 1 }

                    Image {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 78
                        height: 78
                        sourceSize: Qt.size(156, 156)
                        source: "qrc:/EKyc/assets/step_three/ic_liveness_avatar_1.svg"
                    }

                    Text {
                        objectName: "livenessMessage"
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 78 - 8 * 3
                        wrapMode: Text.Wrap
                        maximumLineCount: 4
                        elide: Text.ElideRight
                        text: EKycStepThreeLivenessNotifier.livenessMessage
                        color: EKycColors.mainText
                        font.family: Fonts.semibold
                        font.pixelSize: 15
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }
        }

        Column {
            id: bottom
            objectName: "livenessBottom"
            width: flick.width
            y: flick.contentHeight - height - 32 - Platform.bottomInset
            spacing: 16

            // On a short phone the countdown reaches down over the face window: its own light
            // backing keeps it readable on any picture.
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: countdownText.implicitWidth + 20
                height: countdownText.implicitHeight + 6
                radius: height / 2
                color: "#E6FFFFFF"

                Text {
                    id: countdownText
                    objectName: "livenessCountdown"
                    anchors.centerIn: parent
                    text: "00:0" + (screen.liveness ? screen.liveness.countdown : 7)
                    color: EKycColors.mainText
                    font.family: Fonts.semibold
                    font.pixelSize: 16
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            Item {
                width: parent.width
                height: 80

                EKycStepThreePressable {
                    id: record
                    objectName: "livenessRecordButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 80
                    height: 80
                    radius: 40
                    accessibleName: screen.noCamera ? "Lỗi, không tìm thấy camera"
                                                    : screen.unavailableText !== "" ? screen.unavailableText
                                                                                    : "Quay video"
                    onTapped: screen.liveness.startVideoRecording()

                    Image {
                        objectName: "livenessRecordReady"
                        anchors.fill: parent
                        visible: screen.buttonState === 1
                        sourceSize: Qt.size(160, 160)
                        source: "qrc:/EKyc/assets/step_three/ic_record.svg"
                    }

                    Image {
                        objectName: "livenessRecordDisabled"
                        anchors.fill: parent
                        visible: screen.buttonState === 0 || screen.buttonState === 2
                        sourceSize: Qt.size(160, 160)
                        source: "qrc:/EKyc/assets/step_three/ic_capture_disabled.svg"
                    }

                    EKycBusyIndicator {
                        objectName: "livenessUploading"
                        anchors.fill: parent
                        stroke: 6
                        visible: screen.buttonState === 4
                        color: AppConfig.getColor
                        trackColor: EKycColors.fieldFill
                    }
                }

                EKycStepThreePressable {
                    objectName: "livenessSwitchCamera"
                    anchors.left: record.right
                    anchors.leftMargin: 24
                    anchors.verticalCenter: record.verticalCenter
                    width: 44
                    height: 44
                    radius: 22
                    accessibleName: "Đổi camera"
                    // One camera only: shown faded, and a tap keeps that camera.
                    opacity: screen.liveness && screen.liveness.canSwitchCamera ? 1 : 0.4
                    onTapped: screen.liveness.switchCamera()

                    Image {
                        anchors.centerIn: parent
                        width: 24
                        height: 24
                        sourceSize: Qt.size(48, 48)
                        source: "qrc:/EKyc/assets/step_three/ic_switch_camera.svg"
                    }
                }
            }

            Text {
                id: noCameraText
                objectName: "livenessNoCamera"
                x: 16
                width: parent.width - 32
                visible: screen.cannotFilm
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: screen.noCamera ? "Lỗi, không tìm thấy camera" : screen.unavailableText
                color: EKycColors.error
                font.family: Fonts.medium
                font.pixelSize: 14
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }
        }
    }
}
