pragma Singleton
import QtQuick

// The fixed palette of the controls; the brand colour comes from AppConfig.getColor.
QtObject {
    readonly property color mainText: "#FF2B343D"
    readonly property color labelText: "#FF6D767E"
    readonly property color hintText: "#FFA7ADB2"
    readonly property color fieldFill: "#FFE7E6E6"
    readonly property color error: "#FFE10700"
    readonly property color buttonBorder: "#FFC4C4C4"
    readonly property color disabledButton: "#4CC4C4C4"
    readonly property color secondaryFill: "#CCFFFFFF"
    readonly property color inactiveStep: "#FFD0D0D0"
    readonly property color dash: "#FFDFE2E3"
    readonly property color busy: "#FF939393"
}
