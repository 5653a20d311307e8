import QtQuick
import EKyc

// The scrolling body every screen is laid out in: it scrolls when the content is taller than the
// window (small phones, an open keyboard), keeps the focused field in view, and a tap beside the
// fields takes the keyboard focus away so the keyboard can be dismissed.
Flickable {
    id: page

    // Screens call this before an action of their own that should close the keyboard.
    function dropFocus() {
        focusSink.forceActiveFocus()
    }

    // Scrolls just enough for `item` (inside the content) to be seen whole.
    function ensureVisible(item) {
        if (!item || height <= 0)
            return
        const area = item.mapToItem(contentItem, 0, 0, item.width, item.height)
        const margin = 12
        let y = contentY
        if (area.y + area.height + margin > contentY + height)
            y = area.y + area.height + margin - height
        if (area.y - margin < y)
            y = area.y - margin
        contentY = Math.max(0, Math.min(y, contentHeight - height))
    }

    function holds(item) {
        for (let p = item; p; p = p.parent) {
            if (p === contentItem)
                return true
        }
        return false
    }

    function keepFocusInView() {
        const item = Window.activeFocusItem
        if (item && holds(item))
            ensureVisible(item)
    }

    anchors.fill: parent
    // The keyboard covers the bottom of the window; the content scrolls above it.
    anchors.bottomMargin: Math.max(Platform.bottomInset,
                                   Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0)
    contentWidth: width
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    onHeightChanged: keepFocusInView()

    Connections {
        target: page.Window.window
        function onActiveFocusItemChanged() { page.keepFocusInView() }
    }

    // Outside the content, so taking the focus scrolls nothing.
    Item {
        id: focusSink
        parent: page
    }

    // Below the content: presses go on to the fields and buttons above it.
    MouseArea {
        objectName: page.objectName + "Background"
        width: page.contentWidth
        height: Math.max(page.contentHeight, page.height)
        onPressed: mouse => {
            page.dropFocus()
            mouse.accepted = false
        }
    }
}
