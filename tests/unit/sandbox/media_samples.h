#pragma once

#include <string>

namespace sandbox_test {

/// A real baseline JPEG of a flat card-coloured image, encoded with libjpeg.
std::string sampleJpeg(int width = 320, int height = 200);

/// A real MP4 (MPEG-4 visual, ten small frames) muxed with libavformat.
std::string sampleMp4();

} // namespace sandbox_test
