// The recorder library's entry point (see VideoRecorder::open).
#include "desktop/camera/video_encoder.h"

extern "C" __attribute__((visibility("default"))) ekyc::VideoRecorder *
ekyc_open_video_recorder(const QString &path, QSize size, int fps, QString *error)
{
    return ekyc::VideoEncoder::open(path, size, fps, error).release();
}
