pragma Singleton
import QtQuick

// The three font roles of the controls, loaded from the module's resources.
QtObject {
    readonly property FontLoader mediumLoader: FontLoader {
        source: "qrc:/EKyc/assets/fonts/svn_gilroy_medium.ttf"
    }
    readonly property FontLoader semiboldLoader: FontLoader {
        source: "qrc:/EKyc/assets/fonts/svn_gilroy_semibold.ttf"
    }
    readonly property FontLoader boldLoader: FontLoader {
        source: "qrc:/EKyc/assets/fonts/svn_gilroy_bold.ttf"
    }

    readonly property string medium: mediumLoader.name
    readonly property string semibold: semiboldLoader.name
    readonly property string bold: boldLoader.name
}
