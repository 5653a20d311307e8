import QtQuick

// The pressed look every tappable item shares with the primary buttons: a veil over the item
// while a finger is on it. Light controls take the dark veil, controls on a dark ground a light one.
Rectangle {
    property bool pressed: false
    property bool onDark: false

    anchors.fill: parent
    color: onDark ? "white" : "black"
    opacity: pressed ? (onDark ? 0.2 : 0.12) : 0
}
