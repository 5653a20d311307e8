#pragma once

#include <QObject>
#include <QSize>
#include <QString>

namespace ekyc {

/// Which scene the simulated cameras show, switched by the host's keys, tests and the autopilot,
/// and the phone screen it is framed for: a customer holds the face or card in the guide frame
/// of the screen in front of them, so the host keeps this at its window's size.
class SimulatedScenes : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString scene READ scene WRITE setScene NOTIFY sceneChanged)
    Q_PROPERTY(QSize screenSize READ screenSize WRITE setScreenSize NOTIFY screenSizeChanged)
public:
    explicit SimulatedScenes(QString initial = QStringLiteral("face"), QObject *parent = nullptr);

    QString scene() const { return m_scene; }
    /// Switches to a known scene; an unknown name changes nothing and gives false.
    Q_INVOKABLE bool setScene(const QString &name);
    Q_INVOKABLE void next();
    Q_INVOKABLE void previous();

    QSize screenSize() const { return m_screenSize; }
    /// An empty size changes nothing.
    void setScreenSize(QSize size);

signals:
    void sceneChanged(const QString &scene);
    void screenSizeChanged(QSize size);

private:
    void step(int delta);

    QString m_scene;
    QSize m_screenSize;
};

} // namespace ekyc
