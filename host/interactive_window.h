#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class QQmlEngine;
class QQuickItem;
class QQuickWindow;

namespace ekyc {
class SimulatedScenes;
} // namespace ekyc

/// What a person at the desktop needs that a phone has in its hardware: keys for the phone's
/// back button, for leaving the app and coming back, and for the simulated cameras' scenes; a
/// key overlay (F1); the scene's name shown when it changes; and card scenes in front of the
/// back camera when a card screen opens. Not made for the autopilot, whose screenshots show the
/// module alone.
class InteractiveWindow : public QObject
{
    Q_OBJECT
public:
    /// `scenes` is null with the system camera (the scene keys then do nothing).
    InteractiveWindow(QQuickWindow &window, QQmlEngine &engine, ekyc::SimulatedScenes *scenes);
    ~InteractiveWindow() override;

    /// Follows the module's pages once its root page exists.
    void followPages(QQuickItem &root);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void currentPageChanged();

private:
    void sendBack();
    void toggleBackground();
    void showNote(const QString &text);

    QQuickWindow &m_window;
    ekyc::SimulatedScenes *m_scenes;
    std::unique_ptr<QQuickItem> m_overlay;
    QPointer<QQuickItem> m_stack;
    bool m_inBackground = false;
    /// The scene is being switched for a page that opened; the page's note tells of it.
    bool m_followingPage = false;
};
