#include "ekyc_sdk/src/utils/converted_frame.h"

#include "ekyc_sdk/src/utils/image_utils.h"

namespace ekyc_sdk {

const RgbaImage &ConvertedFrame::image() const
{
    if (!m_image) {
        RgbaImage picture;
        // The worker has read this frame already, so it converts; a default-made one has none.
        if (!ImageUtils::convertTurnedInto(m_frame, m_degrees, picture).empty())
            picture = {};
        m_image = std::move(picture);
    }
    return *m_image;
}

} // namespace ekyc_sdk
