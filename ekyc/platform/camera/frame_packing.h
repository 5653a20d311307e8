#pragma once

#include "ekyc/platform/camera/camera_types.h"
#include "ekyc_sdk/src/utils/camera_image.h"

#include <QImage>

namespace ekyc {

/// Turns an upright picture into the frame a phone's camera stream would deliver for it.
class FramePacking
{
public:
    /// Android: the picture is turned the way a sensor mounted at `sensorOrientation` degrees
    /// sees it (rotating the frame clockwise by that angle gives the picture back), then laid
    /// out as Y, U, V planes with padded rows and chroma pixel stride 2. iOS: one BGRA plane with
    /// padded rows, upright, since the checks use iOS frames as converted.
    static ekyc_sdk::CameraImage pack(const QImage &upright, FrameLayout layout,
                                      int sensorOrientation);
    static ekyc_sdk::CameraImage packYuv420(const QImage &sensorPicture);
    static ekyc_sdk::CameraImage packBgra(const QImage &picture);
    /// The picture turned counter-clockwise by `degrees` (a multiple of 90).
    static QImage toSensorOrientation(const QImage &upright, int degrees);
    /// Row strides keep a 64-byte alignment plus one spare block, as camera HALs pad them.
    static int paddedStride(int bytes);
};

} // namespace ekyc
