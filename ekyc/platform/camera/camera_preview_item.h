#pragma once

#include <QPointer>
#include <QQuickPaintedItem>

namespace ekyc {

class CameraController;

/// Shows a camera's preview covering the item (centred, overflow cut off), black while the
/// camera is not ready. Paints the controller's pictures itself, so it renders under the
/// software scene graph and in offscreen screenshots; a real camera on a GPU scene graph is
/// shown through a VideoOutput child instead.
class CameraPreviewItem : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QObject *controller READ controller WRITE setController NOTIFY controllerChanged)
public:
    explicit CameraPreviewItem(QQuickItem *parent = nullptr);
    ~CameraPreviewItem() override;

    QObject *controller() const;
    void setController(QObject *controller);
    void paint(QPainter *painter) override;

signals:
    void controllerChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void updateVideoOutput();

    QPointer<CameraController> m_controller;
    QPointer<QQuickItem> m_videoOutput;
    QMetaObject::Connection m_imageConnection;
    QMetaObject::Connection m_stateConnection;
};

} // namespace ekyc
