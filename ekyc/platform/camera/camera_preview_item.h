#pragma once

#include <QPointer>
#include <QQuickItem>

namespace ekyc {

class CameraController;

/// Shows a camera's preview covering the item (centred, overflow cut off), black while the
/// camera is not ready. Hands the controller's pictures to the scene graph itself, so it renders
/// under the software scene graph and in offscreen screenshots; a real camera on a GPU scene
/// graph is shown through a VideoOutput child instead. Without a picture it holds no pixels of
/// its own: the screens under the one on top keep their previews at no cost.
class CameraPreviewItem : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QObject *controller READ controller WRITE setController NOTIFY controllerChanged)
public:
    explicit CameraPreviewItem(QQuickItem *parent = nullptr);
    ~CameraPreviewItem() override;

    QObject *controller() const;
    void setController(QObject *controller);

signals:
    void controllerChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *data) override;

private:
    void updateVideoOutput();
    /// The picture to show now; null while there is none or a VideoOutput shows the camera.
    QImage shownPicture() const;

    QPointer<CameraController> m_controller;
    QPointer<QQuickItem> m_videoOutput;
    QMetaObject::Connection m_imageConnection;
    QMetaObject::Connection m_stateConnection;
};

} // namespace ekyc
