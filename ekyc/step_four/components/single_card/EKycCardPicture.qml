import QtQuick

// A card's picture from the backend, 158 points wide with rounded corners. Until it has loaded,
// and for good when it cannot be, a neutral placeholder of the same size holds its place.
Item {
    id: picture
    objectName: "ekycCardPicture"

    // The whole address, "" for none.
    property string source
    readonly property bool loaded: image.status === Image.Ready

    implicitWidth: 158
    implicitHeight: 100

    Rectangle {
        objectName: "ekycCardPicturePlaceholder"
        anchors.fill: parent
        visible: !picture.loaded
        radius: 8
        color: "#FFEEF0F1"
    }

    Image {
        id: image
        objectName: picture.objectName + "Image"
        anchors.fill: parent
        source: picture.source
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        smooth: true
        visible: picture.loaded
    }

    Accessible.role: Accessible.Graphic
    Accessible.name: "Ảnh thẻ"
}
