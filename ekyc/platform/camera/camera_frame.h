#pragma once

#include "ekyc_sdk/src/utils/camera_image.h"

#include <functional>
#include <optional>

namespace ekyc {

/// One frame of a camera's stream as its listener receives it. Its image in the platform's
/// frame layout is made the first time it is asked for, so the frames a listener drops (the
/// checks take one every 300 ms) cost nothing. Valid only during the listener's call.
class CameraFrame
{
public:
    /// A frame whose image already exists (not copied: it must outlive the frame).
    explicit CameraFrame(const ekyc_sdk::CameraImage &image)
        : m_ready(&image)
    {}
    /// A frame whose image `make` builds on demand.
    explicit CameraFrame(std::function<ekyc_sdk::CameraImage()> make)
        : m_make(std::move(make))
    {}
    CameraFrame(const CameraFrame &) = delete;
    CameraFrame &operator=(const CameraFrame &) = delete;

    /// The image, made on the first call and kept for the later ones.
    const ekyc_sdk::CameraImage &image() const
    {
        if (!m_ready) {
            m_made = m_make();
            m_ready = &*m_made;
        }
        return *m_ready;
    }
    /// Listeners that take the image itself get it made for them.
    operator const ekyc_sdk::CameraImage &() const { return image(); }
    /// Whether the image has been made (or was given).
    bool hasImage() const { return m_ready != nullptr; }

private:
    std::function<ekyc_sdk::CameraImage()> m_make;
    mutable std::optional<ekyc_sdk::CameraImage> m_made;
    mutable const ekyc_sdk::CameraImage *m_ready = nullptr;
};

} // namespace ekyc
