#pragma once

#include <QObject>
#include <QString>

namespace ekyc {

/// Which scene the simulated cameras show; switched by the host's keys, tests and the autopilot.
class SimulatedScenes : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString scene READ scene WRITE setScene NOTIFY sceneChanged)
public:
    explicit SimulatedScenes(QString initial = QStringLiteral("face"), QObject *parent = nullptr);

    QString scene() const { return m_scene; }
    /// Switches to a known scene; an unknown name changes nothing and gives false.
    Q_INVOKABLE bool setScene(const QString &name);
    Q_INVOKABLE void next();
    Q_INVOKABLE void previous();

signals:
    void sceneChanged(const QString &scene);

private:
    void step(int delta);

    QString m_scene;
};

} // namespace ekyc
