#pragma once

#include <QObject>
#include <QString>

namespace ekyc {

class Clock;
class EKycStepThreeLivenessCamera;
struct Services;
class StateRegistry;

/// The liveness screen's shared state: what the record button shows and the message in the
/// speech bubble. The screen's own working parts (camera, face checks, countdown) live in
/// `EKycStepThreeLivenessCamera`, which this holder creates for each showing of the screen.
class EKycStepThreeLivenessNotifier : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int saptureButtonState READ saptureButtonState NOTIFY changed)
    Q_PROPERTY(QString livenessMessage READ livenessMessage NOTIFY changed)
public:
    /// Record-button states.
    static constexpr int notReady = 0;
    static constexpr int ready = 1;
    static constexpr int recording = 2;
    static constexpr int uploading = 4;

    EKycStepThreeLivenessNotifier(const Services &services, StateRegistry &registry,
                                  QObject *parent = nullptr);

    int saptureButtonState() const { return m_saptureButtonState; }
    const QString &livenessMessage() const { return m_livenessMessage; }

    Q_INVOKABLE void setSaptureButtonState(int state);
    Q_INVOKABLE void setLivenessMessage(const QString &message);
    Q_INVOKABLE void clearData();

    /// The camera, face checks and countdown of one liveness screen, owned by `screen`.
    Q_INVOKABLE ekyc::EKycStepThreeLivenessCamera *createLiveness(QObject *screen);
    /// Screens created from now on time their prompts, throttlers and countdown on `clock`
    /// (tests); null restores the module's clock.
    void setClock(Clock *clock) { m_clock = clock; }

signals:
    void changed();

private:
    const Services &m_services;
    StateRegistry &m_registry;
    Clock *m_clock = nullptr;
    int m_saptureButtonState = notReady;
    QString m_livenessMessage;
};

} // namespace ekyc
