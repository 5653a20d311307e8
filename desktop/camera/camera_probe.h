#pragma once

#include "ekyc/platform/camera/camera_types.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace ekyc {

class CameraController;
class CameraService;

/// The desktop host's look through one camera outside the screens: writes the first frames it
/// delivers as frame descriptors and records a video of a given length, reporting each result
/// as a JSON line.
class CameraProbe : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        QString dumpFolder; // "" writes no frames
        int dumpCount = 1;
        int recordMs = 0; // 0 records nothing
    };

    CameraProbe(CameraService &service, CameraDescription camera, Options options,
                std::function<void(const QByteArray &)> report, QObject *parent = nullptr);
    ~CameraProbe() override;

    QCoro::Task<> run();
    CameraController *controller() const { return m_controller.get(); }

private:
    CameraService &m_service;
    CameraDescription m_camera;
    Options m_options;
    std::function<void(const QByteArray &)> m_report;
    std::unique_ptr<CameraController> m_controller;
    int m_dumped = 0;
    int m_frames = 0;
};

} // namespace ekyc
