import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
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
    // No camera, or one that would not open: said below the button and in the bubble.
    readonly property string cameraProblem: liveness !== null ? liveness.cameraProblem : ""
    // The face checks cannot run (their model files are missing or unfit): filming never starts.
    readonly property string unavailableText: liveness !== null ? liveness.unavailableMessage : ""
    // Why filming cannot start, the camera's problem first; "" when it can.
    readonly property string cannotFilmText: cameraProblem !== "" ? cameraProblem : unavailableText
    readonly property bool filming: buttonState === 2 || buttonState === 4

    // What the bottom block needs below the preview's upper part.
    readonly property real bottomHeight: countdownText.implicitHeight + 6 + 16 + 80 + 32
                                         + (cannotFilmText !== ""
                                            ? noCameraText.implicitHeight + 8 : 0)
                                         + Platform.bottomInset
    // The bubble sits higher on a short phone, so the face oval below it can stay large.
    readonly property real topOffset: Math.round(Math.max(24, Math.min(68, height * 68 / 844)))

    // The face checks look at the band from 173 below the top to 173 above the bottom (see
    // EKycStepThreeLivenessCamera); the oval lies inside that band, below the bubble and above
    // the countdown, and keeps its proportions (never stretched) at every size.
    readonly property real checkedTop: 173
    readonly property real checkedBottom: height - 173
    readonly property real ovalAreaTop: Math.max(checkedTop, topOffset + 16 + 4 + 105 + 8)
    readonly property real ovalAreaBottom: Math.min(checkedBottom, height - bottomHeight - 8)
    readonly property real ovalRadiusY: Math.max(0, Math.min(170 * Math.min(1, width / 390),
                                                             (ovalAreaBottom - ovalAreaTop) / 2))
    readonly property real ovalRadiusX: ovalRadiusY * 125 / 170
    readonly property real ovalCentreY: Math.max(ovalAreaTop + ovalRadiusY,
                                                 Math.min((checkedTop + checkedBottom) / 2,
                                                          ovalAreaBottom - ovalRadiusY))
    readonly property rect oval: Qt.rect(width / 2 - ovalRadiusX, ovalCentreY - ovalRadiusY,
                                         2 * ovalRadiusX, 2 * ovalRadiusY)

    // The instruction screen this one was opened from, if it lies just below.
    function instructionBelow() {
        const view = StackView.view
        if (!view || StackView.index < 1)
            return false
        const below = view.get(StackView.index - 1, StackView.DontLoad)
        return below !== null && below.objectName === "EKycStepThreeLivenessInstruction"
    }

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

    // A white veil over the preview with the oval window where the face goes, and a green
    // outline around the window.
    Shape {
        objectName: "livenessFaceOverlay"
        anchors.fill: parent
        readonly property rect oval: screen.oval

        ShapePath {
            fillColor: "#EBFFFFFF"
            strokeColor: "transparent"
            fillRule: ShapePath.OddEvenFill
            startX: 0
            startY: 0
            PathLine { x: screen.width; y: 0 }
            PathLine { x: screen.width; y: screen.height }
            PathLine { x: 0; y: screen.height }
            PathLine { x: 0; y: 0 }
            PathAngleArc {
                moveToStart: true
                centerX: screen.width / 2
                centerY: screen.ovalCentreY
                radiusX: screen.ovalRadiusX
                radiusY: screen.ovalRadiusY
                startAngle: 0
                sweepAngle: 360
            }
        }

        ShapePath {
            fillColor: "transparent"
            strokeColor: "#4CAF50"
            strokeWidth: 3
            PathAngleArc {
                moveToStart: true
                centerX: screen.width / 2
                centerY: screen.ovalCentreY
                radiusX: screen.ovalRadiusX
                radiusY: screen.ovalRadiusY
                startAngle: 0
                sweepAngle: 360
            }
        }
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
            y: screen.topOffset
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
                    onTapped: screen.liveness.close(screen.instructionBelow())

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
                    accessibleName: screen.cannotFilmText !== "" ? screen.cannotFilmText
                                                                  : "Quay video"
                    // Nothing to film without a camera or the checks.
                    enabled: screen.cannotFilmText === ""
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
                    // Another camera now would cut the video short or take the camera from its
                    // upload; with one camera only a tap keeps that camera. Faded either way.
                    enabled: screen.liveness !== null && screen.liveness.canSwitchCamera
                             && !screen.filming
                    opacity: enabled ? 1 : 0.4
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
                visible: screen.cannotFilmText !== ""
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: screen.cannotFilmText
                color: EKycColors.error
                font.family: Fonts.medium
                font.pixelSize: 14
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }
        }
    }
}
