#include "ekyc/platform/camera/camera_preview_item.h"

#include "ekyc/platform/camera/camera_controller.h"

#include <QPainter>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace ekyc {

CameraPreviewItem::CameraPreviewItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setFillColor(Qt::black);
}

CameraPreviewItem::~CameraPreviewItem() = default;

QObject *CameraPreviewItem::controller() const
{
    return m_controller;
}

void CameraPreviewItem::setController(QObject *controller)
{
    auto *camera = qobject_cast<CameraController *>(controller);
    if (camera == m_controller)
        return;
    disconnect(m_imageConnection);
    disconnect(m_stateConnection);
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

void CameraPreviewItem::paint(QPainter *painter)
{
    if (!m_controller || !m_controller->isInitialized() || m_videoOutput)
        return;
    const QImage picture = m_controller->previewImage();
    if (picture.isNull() || width() <= 0 || height() <= 0)
        return;
    // Cover: scale until both sides are filled, centre, let the overflow fall outside.
    const double scale = std::max(width() / picture.width(), height() / picture.height());
    const QSizeF shown(picture.width() * scale, picture.height() * scale);
    const QRectF target((width() - shown.width()) / 2, (height() - shown.height()) / 2,
                        shown.width(), shown.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, picture);
}

void CameraPreviewItem::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    updateVideoOutput();
}

void CameraPreviewItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemSceneChange)
        updateVideoOutput();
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
        if (!engine)
            return;
        QQmlComponent component(engine);
        component.setData("import QtQuick\nimport QtMultimedia\nVideoOutput { anchors.fill: "
                          "parent; fillMode: VideoOutput.PreserveAspectCrop }",
                          QUrl());
        auto *item = qobject_cast<QQuickItem *>(component.create(qmlContext(this)));
        if (!item)
            return;
        item->setParentItem(this);
        item->setParent(this);
        m_videoOutput = item;
    }
    m_controller->setVideoOutputSink(m_videoOutput->property("videoSink").value<QObject *>());
}

} // namespace ekyc
