import QtQuick
import QtQuick.Controls
import EKyc
import EKyc.Components

// The registration form that doubles as the contract, as the backend renders it for the
// customer's lead, in a web view; "Đồng ý" closes the viewer.
Page {
    id: screen
    objectName: "EKycContract"

    // The page's address, worked out once per opening with the token current at that time.
    property string contractUrl: ""
    property bool ready: false
    // The web view's own file: a device without a web engine cannot load it.
    property url webViewSource: Qt.resolvedUrl("EKycContractWebView.qml")
    readonly property bool webViewFailed: viewLoader.status === Loader.Error

    function loadBaseUrl() {
        contractUrl = EKycStepFourNotifier.contractUrl()
        ready = true
    }

    function close() {
        flick.dropFocus()
        Navigator.popPage()
    }

    background: Rectangle { color: "white" }

    // The system's back closes the viewer as "Đồng ý" does; it acts once, on release.
    focus: true
    StackView.onActivated: forceActiveFocus()
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Back || event.key === Qt.Key_Escape)
            event.accepted = true
    }
    Keys.onReleased: event => {
        if (event.key !== Qt.Key_Back && event.key !== Qt.Key_Escape)
            return
        event.accepted = true
        if (!event.isAutoRepeat)
            close()
    }

    Component.onCompleted: loadBaseUrl()

    EKycScrollPage {
        id: flick
        objectName: "contract"
        contentHeight: Math.max(content.implicitHeight + 24, height)

        Column {
            id: content
            width: flick.width
            spacing: 24

            Item { width: 1; height: 1 }

            EKycMediumText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Thông tin hợp đồng"
                fontSize: 18
                fontWeight: Font.Bold
                font.family: Fonts.bold
                Accessible.role: Accessible.Heading
            }

            Rectangle {
                objectName: "contractBox"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.round(screen.width * 0.9)
                height: Math.round(screen.height * 0.7)
                radius: 20
                border.color: "#FFD0D0D0"
                border.width: 1
                clip: true

                Loader {
                    id: viewLoader
                    anchors.fill: parent
                    anchors.margins: 16
                    active: screen.ready
                    source: screen.webViewSource
                    onLoaded: item.url = screen.contractUrl
                }

                EKycBusyIndicator {
                    anchors.centerIn: parent
                    width: 32
                    height: 32
                    visible: screen.ready && viewLoader.status === Loader.Loading
                             || (viewLoader.item !== null && viewLoader.item.loading === true)
                }

                Column {
                    objectName: "contractUnavailable"
                    anchors.centerIn: parent
                    width: parent.width - 48
                    spacing: 8
                    visible: screen.webViewFailed

                    EKycMediumText {
                        width: parent.width
                        textAlign: Text.AlignHCenter
                        text: "Không thể hiển thị hợp đồng trên thiết bị này."
                        color: EKycColors.mainText
                        fontWeight: Font.Bold
                    }
                    EKycMediumText {
                        width: parent.width
                        textAlign: Text.AlignHCenter
                        text: "Vui lòng bấm Đồng ý để quay lại."
                    }
                }
            }

            EKycButtonAction {
                objectName: "contractAgree"
                x: 16
                width: parent.width - 32
                title: "Đồng ý"
                onPressed: screen.close()
            }
        }
    }
}
