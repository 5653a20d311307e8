import QtQuick
import QtQuick.Controls.Basic

// Toast sheet: a strip 100 high, 30 from the sides and 50 above the bottom, with the message in
// a rounded translucent box; red for errors, black otherwise. Tap outside or drag down dismisses.
Popup {
    id: toast
    property string message
    property bool error: false
    property var result

    modal: true
    dim: false
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    x: 30
    width: parent ? parent.width - 60 : 0
    height: 100
    y: parent ? parent.height - 50 - height : 0
    padding: 0
    background: null

    contentItem: Item {
        Rectangle {
            objectName: "toastBox"
            anchors.centerIn: parent
            width: parent.width
            height: label.implicitHeight + 24
            radius: 10
            color: toast.error ? "#B2E10700" : "#B2000000"

            Text {
                id: label
                anchors.fill: parent
                anchors.margins: 12
                text: toast.message
                color: "white"
                font.pixelSize: 15
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.Wrap
                Accessible.role: Accessible.AlertMessage
                Accessible.name: toast.message
            }
        }

        DragHandler {
            target: null
            yAxis.enabled: true
            xAxis.enabled: false
            onActiveChanged: if (!active && centroid.position.y - centroid.pressPosition.y > 30) toast.close()
        }
    }
}
