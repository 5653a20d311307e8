#pragma once

#include <QObject>

namespace ekyc {

/// Whether the app is in front of the customer, as the operating system tells Qt. A phone takes
/// the camera away from an app it hides and gives it back when the app returns, so the camera
/// screens let their camera go and open it again on these signals.
class AppForeground : public QObject
{
    Q_OBJECT
public:
    explicit AppForeground(QObject *parent = nullptr);

    /// Inactive still counts as in front: the app is visible under a system sheet (or, on a
    /// desktop, its window merely lost the focus) and keeps its camera.
    static bool isForeground(Qt::ApplicationState state);
    static bool isForeground();

signals:
    void wentToBackground();
    void cameToForeground();

private:
    bool m_foreground;
};

} // namespace ekyc
