import QtQuick
import EKyc
import EKyc.Components

// The host's logo above the step content; the bank's own mark stands in while the image is not
// there (loading, offline, or a broken address), so the layout never changes.
Item {
    id: banner
    objectName: "ekycBanner"

    // The phone's width: the banner's image height is derived from it, not from the row.
    property real screenWidth: Window.width > 0 ? Window.width : width
    readonly property real ratio: AppConfig.logoRatio > 0 ? AppConfig.logoRatio : 3
    readonly property bool hasLogo: AppConfig.logo.length > 0

    implicitWidth: screenWidth
    implicitHeight: hasLogo ? screenWidth / ratio + 8 : 0
    clip: true

    Image {
        id: logo
        objectName: "ekycBannerLogo"
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width
        height: Math.max(0, parent.height - 8)
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        // Fetched once the first screen is painted: the mark below stands in until then, as it
        // does while the logo loads.
        source: banner.hasLogo && AppConfig.firstScreenShown ? AppConfig.logo : ""
        visible: status === Image.Ready
    }

    Row {
        id: fallback
        objectName: "ekycBannerFallback"
        readonly property real unit: Math.min(logo.height * 0.6, 72)
        anchors.centerIn: logo
        spacing: unit / 4
        visible: banner.hasLogo && logo.status !== Image.Ready

        Rectangle {
            width: fallback.unit
            height: fallback.unit
            radius: fallback.unit / 4
            color: AppConfig.getColor

            Text {
                anchors.centerIn: parent
                text: "K"
                color: "white"
                font.family: Fonts.bold
                font.bold: true
                font.pixelSize: fallback.unit * 0.62
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter

            Text {
                text: "Kelvora"
                color: EKycColors.mainText
                font.family: Fonts.bold
                font.bold: true
                font.pixelSize: fallback.unit * 0.5
            }
            Text {
                text: "Tài khoản số"
                color: EKycColors.labelText
                font.family: Fonts.medium
                font.pixelSize: fallback.unit * 0.24
            }
        }
    }

    Accessible.role: Accessible.Graphic
    Accessible.name: "Kelvora"
}
