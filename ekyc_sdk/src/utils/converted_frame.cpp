#include "ekyc_sdk/src/utils/converted_frame.h"

#include "ekyc_sdk/src/utils/image_utils.h"

namespace ekyc_sdk {

const RgbaImage &ConvertedFrame::image() const
{
    if (!m_image) {
        RgbaImage picture;
        // The worker has read this frame already, so it converts; a default-made one has none.
        const std::string error =
            !m_frame ? std::string()
            : m_crop ? ImageUtils::convertTurnedCropInto(*m_frame, m_degrees, *m_crop, picture)
                     : ImageUtils::convertTurnedInto(*m_frame, m_degrees, picture);
        if (!error.empty())
            picture = {};
        m_image = std::move(picture);
    }
    return *m_image;
}

} // namespace ekyc_sdk
