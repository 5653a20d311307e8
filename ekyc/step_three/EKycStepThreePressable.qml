import QtQuick

// A tappable area with the module's pressed feedback (a dimming layer), a button role and a
// name, so a finger, a screen reader and a test driver all reach it the same way.
Item {
    id: pressable

    // Off (`enabled: false`), it takes no taps and a screen reader hears that it is off.
    property string accessibleName
    property real radius: 0
    // Darkens only the area itself; a round icon sets a radius.
    property real pressedOpacity: 0.12
    readonly property bool pressed: area.pressed
    signal tapped()

    function activate() {
        if (enabled)
            tapped()
    }

    Rectangle {
        anchors.fill: parent
        radius: pressable.radius
        color: "black"
        opacity: area.pressed ? pressable.pressedOpacity : 0
        z: 10
    }

    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: pressable.activate()
    }

    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: activate()
}
