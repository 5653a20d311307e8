#pragma once

#include <QObject>

namespace ekyc {

/// A phone's camera takes a while to open; the simulated ones open at once unless this gate
/// holds them, so that a test can act while a camera is opening.
class CameraOpenGate : public QObject
{
    Q_OBJECT
public:
    bool isHolding() const { return m_holding; }
    /// Cameras that open from now on wait for `letGo`.
    void hold() { m_holding = true; }
    /// The cameras waiting go on opening; later ones open at once.
    void letGo()
    {
        m_holding = false;
        emit lettingGo();
    }

signals:
    void lettingGo();

private:
    bool m_holding = false;
};

} // namespace ekyc
