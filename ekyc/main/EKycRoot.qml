import QtQuick
import QtQuick.Controls.Basic
import EKyc

// The module's frame: the root navigator, the popups above it and the loading layer on top.
// One locale (English, United States) and left-to-right text for every screen inside.
Pane {
    id: root
    anchors.fill: parent
    padding: 0
    background: null
    locale: Qt.locale("en_US")
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    StackView {
        id: stack
        anchors.fill: parent
        focus: true
    }

    EKycLoadingLayer {
        objectName: "loadingLayer"
        anchors.fill: parent
        z: 1000
    }

    Component.onCompleted: Navigator.attach(stack, root)
}
