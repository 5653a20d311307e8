import QtQuick
import EKyc
import EKyc.Components
import EKyc.StepFour.Components.SingleCard

// The offered cards as a list to pick from: a radio mark and the name of each, its picture once
// the backend's address is known, and its feature blocks. A tap anywhere on a card selects it
// and reports it; the selection starts from the card the 4.2 form names.
Column {
    id: cards
    objectName: "ekycMultipleCards"

    // EKycCardModel entries.
    property var models: []
    // Gives the cards names of their own: <namePrefix>_<index>.
    property string namePrefix: objectName
    signal cardChosen(var model, int index)

    property string baseUrl
    property bool baseUrlKnown: false
    property int selectedIndex: -1

    spacing: 16

    function pictureAddress(fileName) {
        // A file name from the backend stays one query value, whatever it holds.
        return baseUrl + "user-api/lead-auth/public/api/card/images?fileName="
                + encodeURIComponent(fileName || "")
    }

    // The form's card, as a freshly made list would show it.
    function reselect() {
        const chosen = EKycStepFourNotifier.fourPointTwoRequestModel.cardRegister
        let found = -1
        for (let i = 0; i < models.length && found < 0; ++i) {
            if (models[i].cardType === chosen)
                found = models[i].index
        }
        selectedIndex = found
    }

    Component.onCompleted: {
        reselect()
        Qt.callLater(() => {
            cards.baseUrl = EKycStepFourNotifier.baseUrl()
            cards.baseUrlKnown = true
        })
    }

    Repeater {
        model: cards.models

        Item {
            id: block
            required property var modelData
            readonly property bool selected: modelData.index === cards.selectedIndex
            objectName: cards.namePrefix + "_" + modelData.index
            width: cards.width
            implicitHeight: body.implicitHeight

            Column {
                id: body
                width: parent.width
                spacing: 8

                Row {
                    width: parent.width
                    spacing: 8

                    Image {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 14
                        height: 14
                        sourceSize: Qt.size(28, 28)
                        source: block.selected ? "qrc:/EKyc/assets/images/ic_radio_active.svg"
                                               : "qrc:/EKyc/assets/images/ic_radio.svg"
                    }

                    EKycMediumText {
                        width: parent.width - 22
                        text: block.modelData.cardName || ""
                        color: EKycColors.mainText
                        fontSize: 14
                        fontWeight: block.selected ? Font.Bold : Font.Normal
                    }
                }

                EKycDottedBox {
                    width: parent.width

                    Item {
                        width: parent.width
                        height: 100

                        EKycCardPicture {
                            objectName: block.objectName + "Picture"
                            anchors.horizontalCenter: parent.horizontalCenter
                            visible: cards.baseUrlKnown
                            source: cards.baseUrlKnown
                                    ? cards.pictureAddress(block.modelData.cardImage) : ""
                        }
                    }

                    Item { width: 1; height: 32 }

                    EKycCardFeatures {
                        width: parent.width
                        card: block.modelData.card
                    }
                }
            }

            EKycPressFeedback {
                radius: 8
                pressed: area.pressed
            }

            MouseArea {
                id: area
                anchors.fill: parent
                onClicked: block.choose()
            }

            function choose() {
                cards.selectedIndex = modelData.index
                cards.cardChosen(modelData, modelData.index)
            }

            Accessible.role: Accessible.RadioButton
            Accessible.name: modelData.cardName || ""
            Accessible.checkable: true
            Accessible.checked: selected
            Accessible.onPressAction: choose()
        }
    }
}
