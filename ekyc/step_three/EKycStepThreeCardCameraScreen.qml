import QtQuick
import QtQuick.Controls
import EKyc
import EKyc.Components

// One side of the identity card: the live preview behind a white overlay with a card-shaped
// window, the capture button that checks the latest frame, the camera switch and the way back.
// Item names start with `namePrefix` ("stepThreeFront" or "stepThreeBack").
Page {
    id: screen

    property bool backSide: false
    property string namePrefix: backSide ? "stepThreeBack" : "stepThreeFront"
    // The camera and card check of this screen; made once the page exists.
    property var camera: null

    readonly property bool isError: backSide ? EKycStepThreeNotifier.isCaptureBackCameraError
                                             : EKycStepThreeNotifier.isCaptureFrontCameraError
    readonly property string errorMessage: backSide
                                           ? EKycStepThreeNotifier.captureBackCameraErrorMessage
                                           : EKycStepThreeNotifier.captureFrontCameraErrorMessage
    readonly property bool isCaptured: backSide ? EKycStepThreeNotifier.isCapturedBackImage
                                                : EKycStepThreeNotifier.isCapturedFrontImage
    readonly property string capturedImage: backSide ? EKycStepThreeNotifier.capturedBackImage
                                                     : EKycStepThreeNotifier.capturedFrontImage

    // The window as the camera object places it for this size: the panel above shrinks on a
    // short phone so that nothing needed lies below the fold. What the check crops is this
    // window where it is drawn, also when a window too short for the screen scrolls it.
    readonly property rect guide: camera ? camera.guideWindowFor(width, height)
                                         : Qt.rect(16, 200, Math.max(0, width - 32), 228)
    readonly property real panelHeight: guide.y
    readonly property real bandHeight: guide.height
    readonly property rect drawnWindow: Qt.rect(guide.x, guide.y - flick.contentY, guide.width,
                                                guide.height)
    // The least white panel below the window: the message gap, the button and their margins.
    readonly property real bottomLeast: 8 + 34 + 12 + 80 + 16 + Platform.bottomInset

    background: Rectangle { color: "black" }

    Component.onCompleted: {
        camera = EKycStepThreeNotifier.createCardCamera(screen, backSide)
        setUpCheck()
    }
    onDrawnWindowChanged: setUpCheck()

    // From the first layout that has a size on, the check follows the drawn window.
    function setUpCheck() {
        if (camera && width > 0 && height > 0)
            camera.initVARNELSDK(width, height, drawnWindow)
    }

    EKycCameraPreview {
        objectName: screen.namePrefix + "Preview"
        anchors.fill: parent
        controller: screen.camera ? screen.camera.controller : null
    }

    Flickable {
        id: flick
        objectName: screen.namePrefix + "Flick"
        anchors.fill: parent
        contentWidth: width
        // Scrolls only in a window shorter than any phone's portrait (a landscape one).
        contentHeight: Math.max(height, screen.panelHeight + screen.bandHeight + screen.bottomLeast)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: overlay
            width: flick.width

            Rectangle {
                width: parent.width
                height: screen.panelHeight
                color: "white"

                Item {
                    id: titleRow
                    y: 40
                    width: parent.width
                    height: 44

                    EKycStepThreePressable {
                        id: back
                        objectName: screen.namePrefix + "BackArrow"
                        x: 6
                        width: 44
                        height: 44
                        radius: 22
                        accessibleName: "Quay lại"
                        // Inert while the photograph is sent: its answer must reach this screen.
                        enabled: !Navigator.leavingHeld
                        opacity: enabled ? 1 : 0.4
                        onTapped: screen.camera.onBackPressed()

                        Image {
                            anchors.centerIn: parent
                            width: 24
                            height: 24
                            sourceSize: Qt.size(24, 24)
                            source: "qrc:/EKyc/assets/images/ic_back.svg"
                        }
                    }

                    Text {
                        anchors.left: back.right
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        elide: Text.ElideRight
                        text: screen.backSide ? "3.2   Chụp mặt sau CMND/ CCCD"
                                              : "3.1   Chụp mặt trước CMND/ CCCD"
                        color: EKycColors.mainText
                        font.family: Fonts.semibold
                        font.pixelSize: 16
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                }

                Text {
                    objectName: screen.namePrefix + "Instruction"
                    anchors.top: titleRow.bottom
                    anchors.topMargin: 12
                    x: 24
                    width: parent.width - 48
                    height: parent.height - y - 8
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.Wrap
                    text: screen.backSide
                          ? "Đưa mặt sau CMND/ CCCD của bạn lên trước camera và bấm chụp"
                          : "Đưa mặt trước CMND/ CCCD của bạn lên trước camera và bấm chụp"
                    color: EKycColors.labelText
                    font.family: Fonts.medium
                    font.pixelSize: 14
                }
            }

            Row {
                width: parent.width
                height: screen.bandHeight

                Rectangle { width: 16; height: parent.height; color: "white" }

                Item {
                    id: cardWindow
                    objectName: screen.namePrefix + "Window"
                    width: parent.width - 32
                    height: parent.height

                    Image {
                        objectName: screen.namePrefix + "FramePicture"
                        anchors.fill: parent
                        visible: !screen.isCaptured
                        fillMode: Image.Stretch
                        sourceSize: Qt.size(width * 2, height * 2)
                        source: "qrc:/EKyc/assets/step_three/camera_temp.svg"
                    }

                    Image {
                        objectName: screen.namePrefix + "CapturedPicture"
                        anchors.fill: parent
                        visible: screen.isCaptured && screen.capturedImage.length > 0
                        fillMode: Image.Stretch
                        source: visible ? screen.capturedImage : ""
                    }
                }

                Rectangle { width: 16; height: parent.height; color: "white" }
            }

            Rectangle {
                id: bottom
                width: parent.width
                height: flick.contentHeight - screen.panelHeight - screen.bandHeight
                color: "white"

                // Between the window and the button; a message longer than this space scrolls
                // inside it, so the button keeps its place whatever the backend says.
                Flickable {
                    objectName: screen.namePrefix + "ErrorArea"
                    x: 16
                    y: 8
                    width: parent.width - 32
                    height: Math.max(0, buttonRow.y - 12 - y)
                    contentWidth: width
                    contentHeight: errorBox.visible ? errorBox.height : 0
                    interactive: contentHeight > height
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true

                    Rectangle {
                        id: errorBox
                        objectName: screen.namePrefix + "Error"
                        width: parent.width
                        height: errorText.implicitHeight + 20
                        visible: screen.isError
                        radius: 8
                        color: "#FFFDECEC"
                        border.color: "white"
                        border.width: 1

                        Text {
                            id: errorText
                            objectName: screen.namePrefix + "ErrorText"
                            anchors.centerIn: parent
                            width: parent.width - 24
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            text: screen.errorMessage
                            color: EKycColors.error
                            font.family: Fonts.medium
                            font.pixelSize: 14
                            Accessible.role: Accessible.AlertMessage
                            Accessible.name: text
                        }
                    }
                }

                Item {
                    id: buttonRow
                    width: parent.width
                    height: 80
                    // Right below the message (or its empty gap), but never lower than the
                    // screen's bottom allows: a long message scrolls in its box instead.
                    y: Math.min(8 + (screen.isError ? errorBox.height : 34) + 12,
                                parent.height - height - 16 - Platform.bottomInset)

                    EKycStepThreePressable {
                        id: capture
                        objectName: screen.namePrefix + "CaptureButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 80
                        height: 80
                        radius: 40
                        accessibleName: "Chụp ảnh"
                        onTapped: screen.camera.takePicture()

                        Image {
                            anchors.fill: parent
                            visible: !EKycStepThreeNotifier.isLoading
                            sourceSize: Qt.size(160, 160)
                            source: "qrc:/EKyc/assets/step_three/ic_capture.svg"
                        }

                        EKycBusyIndicator {
                            objectName: screen.namePrefix + "CaptureBusy"
                            anchors.centerIn: parent
                            width: 64
                            height: 64
                            stroke: 5
                            visible: EKycStepThreeNotifier.isLoading
                            color: AppConfig.getColor
                            trackColor: EKycColors.fieldFill
                        }
                    }

                    EKycStepThreePressable {
                        objectName: screen.namePrefix + "SwitchCamera"
                        anchors.left: capture.right
                        anchors.leftMargin: 32
                        anchors.verticalCenter: capture.verticalCenter
                        width: 44
                        height: 44
                        radius: 22
                        accessibleName: "Đổi camera"
                        // One camera only: shown faded, and a tap keeps that camera.
                        opacity: screen.camera && screen.camera.canSwitchCamera ? 1 : 0.4
                        onTapped: screen.camera.switchCamera()

                        Image {
                            anchors.centerIn: parent
                            width: 40
                            height: 40
                            sourceSize: Qt.size(80, 80)
                            source: "qrc:/EKyc/assets/step_three/ic_switch_camera.svg"
                        }
                    }
                }
            }
        }
    }
}
