import QtQuick

// A row of mutually exclusive choice buttons. A tap shows its button selected at once and then
// reports the choice; what is shown after the next redraw of the screen comes from the screen.
// Buttons that do not fit beside each other (a small phone) continue on the next line.
Flow {
    id: buttons
    objectName: "ekycCheckedButtons"

    // EKycCheckedButtonModel entries: `index`, `name`, `tag`.
    property var items: []
    // -1, or any index outside the list, selects none.
    property int selectedIndex: -1
    property int shownIndex: selectedIndex
    signal choice(var model)

    // The screen calls this at every redraw: the buttons show its selection again, as freshly
    // made ones would.
    function rebuild() {
        shownIndex = selectedIndex
    }

    onSelectedIndexChanged: rebuild()
    width: parent ? parent.width : implicitWidth
    spacing: 20

    Repeater {
        model: buttons.items

        EKycCheckedButton {
            required property var modelData
            required property int index
            objectName: buttons.objectName + "_" + modelData.tag
            choiceModel: modelData
            selected: index === buttons.shownIndex
            onTap: choice => {
                buttons.shownIndex = choice.index
                buttons.choice(choice)
            }
        }
    }
}
