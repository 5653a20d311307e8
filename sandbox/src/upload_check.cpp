/*
 * Judges uploads by size and leading bytes, without decoding the media. Each check returns the
 * message for the first rule broken, or nothing when all hold. Size tests come first because later
 * tests index into the data.
 */
#include "upload_check.h"

#include <cstdint>

namespace sandbox {

namespace {

constexpr std::size_t kMinImageBytes = 128; // below this no JPEG can hold a photograph
constexpr std::size_t kMinVideoBytes = 32;

// Needs four bytes from at onward. The unsigned char casts stop bytes above 0x7F from being
// sign-extended; 00 00 00 18 in hex reads as 24.
std::uint32_t bigEndian32(std::string_view b, std::size_t at)
{
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

} // namespace

std::optional<std::string> jpegProblem(std::string_view bytes)
{
    if (bytes.empty())
        return "Không nhận được ảnh giấy tờ, vui lòng chụp lại.";
    if (bytes.size() > kMaxImageBytes)
        return "Ảnh giấy tờ vượt quá dung lượng cho phép (5 MB), vui lòng chụp lại.";
    const auto u = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() < 3 || u(0) != 0xFF || u(1) != 0xD8 || u(2) != 0xFF)
        return "Ảnh giấy tờ không đúng định dạng JPEG, vui lòng chụp lại.";
    if (bytes.size() < kMinImageBytes)
        return "Ảnh giấy tờ quá nhỏ hoặc bị hỏng, vui lòng chụp lại.";
    return std::nullopt;
}

std::optional<std::string> mp4Problem(std::string_view bytes)
{
    if (bytes.empty())
        return "Không nhận được video xác thực, vui lòng thực hiện lại.";
    if (bytes.size() > kMaxVideoBytes)
        return "Video xác thực vượt quá dung lượng cho phép (30 MB), vui lòng thực hiện lại.";
    // The minimum size also keeps the reads of bytes 0 to 11 in range.
    if (bytes.size() < kMinVideoBytes || bytes.substr(4, 4) != "ftyp")
        return "Video xác thực không đúng định dạng MP4, vui lòng thực hiện lại.";
    const std::uint32_t boxSize = bigEndian32(bytes, 0);
    // The box size counts its own 8-byte header; major brand and minor version bring the smallest
    // to 16.
    if (boxSize < 16 || boxSize > 1024 || boxSize > bytes.size())
        return "Video xác thực không đúng định dạng MP4, vui lòng thực hiện lại.";
    // The major brand must be four printable ASCII characters, such as isom.
    for (char c : bytes.substr(8, 4))
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            return "Video xác thực không đúng định dạng MP4, vui lòng thực hiện lại.";
    return std::nullopt;
}

} // namespace sandbox
