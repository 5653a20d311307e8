import QtQuick
import QtQuick.Controls
import EKyc

// The module's frame: the root navigator, the popups above it and the loading layer on top.
Item {
    id: root
    anchors.fill: parent
    LayoutMirroring.enabled: false

    StackView {
        id: stack
        anchors.fill: parent
        focus: true
    }

    EKycLoadingLayer {
        anchors.fill: parent
        z: 1000
    }

    Component.onCompleted: Navigator.attach(stack, root)
}
