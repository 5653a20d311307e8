import QtQuick
import QtQuick.Controls.Basic
import EKyc

// Module-wide loading layer: grey at 40 %, a spinner in the middle; swallows taps and back.
Rectangle {
    id: layer
    visible: LoadingOverlay.visible
    color: Qt.rgba(0.5, 0.5, 0.5, 0.4)
    Accessible.role: Accessible.Indicator
    Accessible.name: "Đang tải"

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        preventStealing: true
        onWheel: wheel => wheel.accepted = true
    }

    // Built the first time the layer shows: the spinner's style library stays unloaded until then.
    Loader {
        anchors.centerIn: parent
        active: layer.visible
        sourceComponent: BusyIndicator {
            objectName: "loadingSpinner"
            running: layer.visible
        }
    }

    Keys.onReleased: event => {
        if (event.key === Qt.Key_Back)
            event.accepted = true
    }
    onVisibleChanged: if (visible) forceActiveFocus()
}
