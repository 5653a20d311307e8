#pragma once

#include "ekyc/platform/camera/camera_types.h"

#include <QObject>

namespace ekyc {

/// One opened camera with a resolution preset; created by a screen, released when it closes.
class CameraController : public QObject
{
    Q_OBJECT
public:
    CameraController(CameraDescription description, ResolutionPreset preset,
                     QObject *parent = nullptr)
        : QObject(parent)
        , m_description(std::move(description))
        , m_preset(preset)
    {}

    const CameraDescription &description() const { return m_description; }
    ResolutionPreset preset() const { return m_preset; }

private:
    CameraDescription m_description;
    ResolutionPreset m_preset;
};

} // namespace ekyc
