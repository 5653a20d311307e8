import QtQuick
import QtWebView

// The contract page in the platform's web view. Page scripting is the web view's own default,
// on and unrestricted, which the backend's page needs; nothing else is set. Kept in a file of its
// own so that a device without a web engine fails to load just this file, and the viewer can say
// so instead of showing an empty box.
WebView {
    objectName: "contractWebView"
}
