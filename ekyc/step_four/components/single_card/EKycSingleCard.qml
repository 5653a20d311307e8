import QtQuick
import EKyc.Components
import EKyc.StepFour.Components.SingleCard

// The one card offered, as information: its picture, its name and its feature blocks. It has no
// action: a single card is the customer's card without a tap.
Column {
    id: single
    objectName: "ekycSingleCard"

    property string cardName
    property string cardImage
    // EKycCardModel entries; only the first one's card gives the feature blocks.
    property var models: []

    spacing: 12

    EKycCardPicture {
        objectName: single.objectName + "Picture"
        anchors.horizontalCenter: parent.horizontalCenter
        source: single.cardImage
    }

    EKycMediumText {
        objectName: single.objectName + "Name"
        width: parent.width
        text: single.cardName
        textAlign: Text.AlignHCenter
        color: EKycColors.mainText
        fontSize: 14
    }

    EKycDottedBox {
        width: parent.width

        EKycCardFeatures {
            width: parent.width
            card: single.models.length > 0 ? single.models[0].card : ({})
        }
    }
}
