/*
 * Shows a camera's preview in one of two ways: through a VideoOutput child, or as a texture
 * painted by the item itself. updateVideoOutput chooses, and runs again when the controller or the
 * scene changes and when QML completes the item. While the child exists, shownPicture returns a
 * null image, so only the black background is painted beneath it. Camera signals merely request a
 * repaint; the picture is fetched in updatePaintNode.
 */
#include "ekyc/platform/camera/camera_preview_item.h"

#include "ekyc/platform/camera/camera_controller.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRectangleNode>
#include <QSGRendererInterface>

namespace ekyc {

CameraPreviewItem::CameraPreviewItem(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Without this flag Qt Quick does not call updatePaintNode.
    setFlag(ItemHasContents);
}

CameraPreviewItem::~CameraPreviewItem() = default;

QObject *CameraPreviewItem::controller() const
{
    return m_controller;
}

void CameraPreviewItem::setController(QObject *controller)
{
    // An object of another type casts to null and is treated as having no controller.
    auto *camera = qobject_cast<CameraController *>(controller);
    if (camera == m_controller)
        return;
    disconnect(m_imageConnection);
    disconnect(m_stateConnection);
    // The VideoOutput child can outlive a change of controller, so the old camera is detached from
    // the sink before the new one receives it.
    if (m_controller)
        m_controller->setVideoOutputSink(nullptr);
    m_controller = camera;
    if (camera) {
        m_imageConnection =
            connect(camera, &CameraController::previewImageChanged, this, [this] { update(); });
        m_stateConnection = connect(camera, &CameraController::changed, this, [this] { update(); });
    }
    updateVideoOutput();
    update();
    emit controllerChanged();
}

QImage CameraPreviewItem::shownPicture() const
{
    // The controller keeps its last image after disposal; the initialized check stops that stale
    // picture from being shown.
    if (!m_controller || !m_controller->isInitialized() || m_videoOutput)
        return {};
    return m_controller->previewImage();
}

// Qt passes back the node returned last time, or null at first. The GUI thread is blocked during
// this call, which is what allows the controller to be read here.
QSGNode *CameraPreviewItem::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    // A black rectangle, with the picture on it when there is one.
    auto *background = static_cast<QSGRectangleNode *>(old);
    if (!background) {
        background = window()->createRectangleNode();
        background->setColor(Qt::black);
    }
    background->setRect(boundingRect());
    auto *shown = static_cast<QSGImageNode *>(background->firstChild());
    const QImage picture = shownPicture();
    // With both sides at 0 the scale below would be 0 and then be used as a divisor.
    if (picture.isNull() || width() <= 0 || height() <= 0) {
        // The texture goes with its node, so a released camera leaves no picture behind.
        delete shown;
        return background;
    }
    QSGTexture *texture = window()->createTextureFromImage(picture);
    if (!shown) {
        // With its texture before it joins the tree: the software renderer reads it at once.
        shown = window()->createImageNode();
        shown->setOwnsTexture(true);
        shown->setFiltering(QSGTexture::Linear);
        shown->setTexture(texture);
        background->appendChildNode(shown);
    } else {
        // The node owns its texture, so assigning the new one frees the previous frame's.
        shown->setTexture(texture);
    }
    // Cover: the middle of the picture with the item's aspect ratio fills the whole item.
    const double scale = std::max(width() / picture.width(), height() / picture.height());
    // For a 720x1280 picture in a 300x600 item the scale is max(0.417, 0.469), so 640x1280 of the
    // picture is seen. The source starts at x = 40, cutting 40 pixels from each side.
    const QSizeF seen(width() / scale, height() / scale);
    shown->setSourceRect(QRectF((picture.width() - seen.width()) / 2,
                                (picture.height() - seen.height()) / 2, seen.width(),
                                seen.height()));
    shown->setRect(boundingRect());
    return background;
}

void CameraPreviewItem::componentComplete()
{
    QQuickItem::componentComplete();
    updateVideoOutput();
}

void CameraPreviewItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // The renderer belongs to the window, so a move to another scene can change the choice;
    // leaving the scene removes the child.
    if (change == ItemSceneChange)
        updateVideoOutput();
}

void CameraPreviewItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    update();
}

void CameraPreviewItem::updateVideoOutput()
{
    const bool gpu = window() && window()->rendererInterface() &&
                     window()->rendererInterface()->graphicsApi() != QSGRendererInterface::Software;
    const bool wanted = m_controller && m_controller->usesVideoOutput() && gpu;
    if (!wanted) {
        if (m_videoOutput) {
            m_videoOutput->deleteLater();
            m_videoOutput = nullptr;
        }
        return;
    }
    if (!m_videoOutput) {
        QQmlEngine *engine = qmlEngine(this);
        // Without an engine no child is made, and the item goes on painting the controller's
        // preview image.
        if (!engine)
            return;
        QQmlComponent component(engine);
        component.setData("import QtQuick\nimport QtMultimedia\nVideoOutput { anchors.fill: "
                          "parent; fillMode: VideoOutput.PreserveAspectCrop }",
                          QUrl());
        auto *item = qobject_cast<QQuickItem *>(component.create(qmlContext(this)));
        if (!item)
            return;
        // The visual parent places the child in the scene; the QObject parent makes this item
        // delete it.
        item->setParentItem(this);
        item->setParent(this);
        m_videoOutput = item;
    }
    // Also reached when the child already exists, since a newly set controller still needs its
    // sink.
    m_controller->setVideoOutputSink(m_videoOutput->property("videoSink").value<QObject *>());
}

} // namespace ekyc
