import QtQuick

// One button per account length, side by side (wrapping when they do not fit); the screen
// decides which one is selected.
Flow {
    id: buttons
    objectName: "ekycStepTwoSelectButtons"

    // Entries with `id`, `name` and `value`.
    property var models: []
    property int selectedId: 0
    signal tapped(var model)

    spacing: 8

    Repeater {
        model: buttons.models

        Loader {
            id: slot
            required property var modelData
            readonly property bool selected: modelData.id === buttons.selectedId
            objectName: "ekycStepTwoSelectButton" + modelData.value
            sourceComponent: selected ? selectedLook : plainLook

            Component {
                id: selectedLook
                EKycStepTwoSelectButtonAction {
                    title: slot.modelData.name
                    onPressed: buttons.tapped(slot.modelData)
                }
            }
            Component {
                id: plainLook
                EKycStepTwoSelectButtonActionNoBg {
                    title: slot.modelData.name
                    onPressed: buttons.tapped(slot.modelData)
                }
            }
        }
    }
}
