#include "ekyc_sdk/src/utils/converted_frame.h"

#include "ekyc_sdk/src/utils/image_utils.h"

namespace ekyc_sdk {

const RgbaImage &ConvertedFrame::image() const
{
    if (!m_image) {
        RgbaImage picture;
        // The worker found faces in this frame, so it converts; anything else leaves it empty.
        if (!ImageUtils::convertTurnedInto(m_frame, m_degrees, picture).empty())
            picture = {};
        m_image = std::move(picture);
    }
    return *m_image;
}

} // namespace ekyc_sdk
