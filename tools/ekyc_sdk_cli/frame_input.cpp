/*
 * Turns a camera frame dumped to disk into an in-memory CameraImage, either from a JSON descriptor
 * or from command-line values. readFrame picks the route; both check format and size before
 * loading planes, and they share the same byte reader, so plane files face the same limits either
 * way. The first problem found ends the work with a failure message, and no partly filled frame is
 * returned. Camera facts are read by a separate pass over the same descriptor, which needs neither
 * the format nor the planes to be present.
 */
#include "tools/ekyc_sdk_cli/frame_input.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <fstream>

namespace ekyc_cli {

using ekyc_sdk::CameraImage;
using ekyc_sdk::CameraPlane;
using ekyc_sdk::ImageFormatGroup;
using FrameResult = ekyc_sdk::Result<CameraImage>;

namespace {

// Plane dumps of 4K frames are ~12 MB; anything far beyond is not a camera plane.
constexpr std::uintmax_t kMaxPlaneBytes = 256u * 1024 * 1024;

ekyc_sdk::Result<std::vector<uint8_t>> readBytes(const std::filesystem::path &file)
{
    using R = ekyc_sdk::Result<std::vector<uint8_t>>;
    // The error_code overload reports a missing file or a directory through ec instead of
    // throwing. Test ec before size, because on error the returned size is the largest uintmax_t
    // value.
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec)
        return R::failure("cannot read plane file " + file.string() + ": " + ec.message());
    // Checked before the vector below is allocated, so a huge file costs no memory.
    if (size > kMaxPlaneBytes)
        return R::failure("plane file " + file.string() + " is implausibly large");
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes(size);
    // A stream that failed to open fails here too, so one check covers both cases. A file that
    // shrank after its size was taken also fails, since read sets failbit when it gets fewer bytes
    // than asked for.
    if (!in.read(reinterpret_cast<char *>(bytes.data()), static_cast<std::streamsize>(size)))
        return R::failure("cannot read plane file " + file.string());
    return bytes;
}

// The match is exact and case-sensitive, and an empty name is a failure like any other unknown
// one.
ekyc_sdk::Result<ImageFormatGroup> parseFormat(const std::string &name)
{
    if (name == "yuv420")
        return ImageFormatGroup::yuv420;
    if (name == "bgra8888")
        return ImageFormatGroup::bgra8888;
    return ekyc_sdk::Result<ImageFormatGroup>::failure("unknown frame format \"" + name +
                                                       "\" (expected yuv420 or bgra8888)");
}

std::optional<int> parseInt(std::string_view text)
{
    int value = 0;
    // from_chars stops at the first character it can't use, so the end pointer must be compared
    // too: "640" gives 640, while "640x" stops early and is rejected. Empty text and values too
    // large for int come back through ec.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// JSON integer or null; anything else is an error.
ekyc_sdk::Result<std::optional<int>> optionalInt(const nlohmann::json &plane, const char *key)
{
    using R = ekyc_sdk::Result<std::optional<int>>;
    // A missing key and an explicit null both succeed with an empty optional. Callers therefore
    // have two levels to test: whether the Result succeeded, then whether a number was given.
    if (!plane.contains(key) || plane[key].is_null())
        return std::optional<int>{};
    if (!plane[key].is_number_integer())
        return R::failure(std::string("plane \"") + key + "\" must be an integer or null");
    // The value is read as 64 bits and range-checked before it is narrowed, so a number such as
    // 4294967297 is refused rather than cut down to 1. The upper bound, 268435456, equals
    // kMaxPlaneBytes; zero is accepted.
    const auto v = plane[key].get<int64_t>();
    if (v < 0 || v > (1 << 28))
        return R::failure(std::string("plane \"") + key + "\" is out of range");
    return std::optional<int>(static_cast<int>(v));
}

} // namespace

FrameResult readFrameDescriptor(const std::filesystem::path &file)
{
    std::ifstream in(file);
    if (!in)
        return FrameResult::failure("cannot open frame descriptor " + file.string());
    // The last argument turns parse exceptions off, so malformed JSON yields a discarded value
    // that the next check catches.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return FrameResult::failure("frame descriptor " + file.string() + " is not a JSON object");
    if (!doc.contains("format") || !doc["format"].is_string())
        return FrameResult::failure("frame descriptor needs a \"format\" string");
    auto format = parseFormat(doc["format"].get<std::string>());
    if (!format)
        return FrameResult::failure(format.error());
    CameraImage frame;
    frame.format = *format;
    for (const char *key : {"width", "height"}) {
        if (!doc.contains(key) || !doc[key].is_number_integer())
            return FrameResult::failure(std::string("frame descriptor needs an integer \"") + key +
                                        "\"");
    }
    const auto width = doc["width"].get<int64_t>();
    const auto height = doc["height"].get<int64_t>();
    // Both sizes are still 64-bit here, so the casts to int below can't lose anything.
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535)
        return FrameResult::failure("frame size out of range");
    frame.width = static_cast<int>(width);
    frame.height = static_cast<int>(height);
    if (!doc.contains("planes") || !doc["planes"].is_array() || doc["planes"].empty())
        return FrameResult::failure("frame descriptor needs a non-empty \"planes\" array");
    // Planes are appended in the order of the JSON array, and the first bad one abandons the whole
    // frame.
    for (const auto &p : doc["planes"]) {
        if (!p.is_object() || !p.contains("file") || !p["file"].is_string())
            return FrameResult::failure("each plane needs a \"file\" string");
        CameraPlane plane;
        auto rowStride = optionalInt(p, "bytesPerRow");
        // Unlike the other plane numbers, the row stride is required. The failure text is picked
        // by which level is empty: a successful Result without a number means the key was absent
        // or null, otherwise the parse error is passed on.
        if (!rowStride || !*rowStride)
            return FrameResult::failure(rowStride ? "each plane needs \"bytesPerRow\""
                                                  : rowStride.error());
        plane.bytesPerRow = **rowStride;
        auto pixelStride = optionalInt(p, "bytesPerPixel");
        auto planeWidth = optionalInt(p, "width");
        auto planeHeight = optionalInt(p, "height");
        // Pointers let one loop test all three Results without copying them. These values are
        // optional, so only a wrong type or range fails, and absent ones stay empty in the plane.
        for (const auto *r : {&pixelStride, &planeWidth, &planeHeight})
            if (!*r)
                return FrameResult::failure(r->error());
        plane.bytesPerPixel = *pixelStride;
        plane.width = *planeWidth;
        plane.height = *planeHeight;
        // An absolute "file" path replaces the folder part, as path's slash operator defines.
        auto bytes = readBytes(file.parent_path() / p["file"].get<std::string>());
        if (!bytes)
            return FrameResult::failure(bytes.error());
        plane.bytes = std::move(bytes).value();
        frame.planes.push_back(std::move(plane));
    }
    return frame;
}

ekyc_sdk::Result<FrameCamera> readFrameCamera(const std::filesystem::path &descriptor)
{
    using R = ekyc_sdk::Result<FrameCamera>;
    std::ifstream in(descriptor);
    if (!in)
        return R::failure("cannot open frame descriptor " + descriptor.string());
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return R::failure("frame descriptor " + descriptor.string() + " is not a JSON object");
    FrameCamera camera;
    // A null is treated like a missing key and leaves the field empty; a value that is present
    // must be one of the listed ones.
    if (const auto lens = doc.find("lensDirection"); lens != doc.end() && !lens->is_null()) {
        if (!lens->is_string() || (*lens != "front" && *lens != "back" && *lens != "external"))
            return R::failure("\"lensDirection\" must be \"front\", \"back\" or \"external\"");
        camera.lensDirection = lens->get<std::string>();
    }
    if (const auto turn = doc.find("sensorOrientation"); turn != doc.end() && !turn->is_null()) {
        // The type test comes first because get would throw on a string. The range and
        // multiple-of-90 tests leave four values: 45 fails the remainder, 360 fails the upper
        // bound.
        const bool valid = turn->is_number_integer() && turn->get<int64_t>() >= 0 &&
                           turn->get<int64_t>() < 360 && turn->get<int64_t>() % 90 == 0;
        if (!valid)
            return R::failure("\"sensorOrientation\" must be 0, 90, 180 or 270");
        camera.sensorOrientation = static_cast<int>(turn->get<int64_t>());
    }
    return camera;
}

FrameResult readFrameFlags(const FrameSource &source)
{
    // An empty format also fails to parse, so the message below tells a forgotten flag apart from
    // a misspelled one.
    auto format = parseFormat(source.format);
    if (!format)
        return FrameResult::failure(source.format.empty() ? "--format is required"
                                                          : format.error());
    if (source.width <= 0 || source.height <= 0)
        return FrameResult::failure("--width and --height must be positive");
    if (source.planes.empty())
        return FrameResult::failure("at least one --plane is required");
    const bool yuv = *format == ImageFormatGroup::yuv420;
    CameraImage frame{*format, source.width, source.height, {}};
    for (size_t i = 0; i < source.planes.size(); ++i) {
        // FILE[:ROWSTRIDE[:PIXELSTRIDE]], numbers taken from the right so paths may hold ':'.
        std::string planeArg = source.planes[i];
        std::vector<int> numbers;
        // Each pass peels one number off the right and puts it in front, so "uv.bin:640:2" first
        // gives {2}, then {640, 2}, and leaves "uv.bin". A tail that isn't a number ends the loop
        // and stays in the path: "C:/y.bin:640" yields {640} and "C:/y.bin". A single number is
        // thus always the row stride.
        while (numbers.size() < 2) {
            const auto colon = planeArg.rfind(':');
            if (colon == std::string::npos)
                break;
            const auto number = parseInt(std::string_view(planeArg).substr(colon + 1));
            if (!number)
                break;
            numbers.insert(numbers.begin(), *number);
            planeArg.resize(colon);
        }
        CameraPlane plane;
        // Rounded up so an odd width keeps its last column: 641 pixels need 321 chroma samples.
        const int chromaWidth = (source.width + 1) / 2;
        const int pixelStride = numbers.size() > 1 ? numbers[1] : (yuv ? 1 : 4);
        plane.bytesPerPixel = pixelStride;
        // With no numbers given, a yuv420 frame 640 wide gets row strides of 640 for the first
        // plane and 320 for each later one; a bgra8888 frame of that width gets 2560.
        plane.bytesPerRow = !numbers.empty() ? numbers[0]
                            : yuv            ? (i == 0 ? source.width : chromaWidth * pixelStride)
                                             : source.width * 4;
        if (!yuv) {
            plane.width = source.width;
            plane.height = source.height;
        }
        // Unlike descriptor planes, this path is used as typed, so a relative one is resolved
        // against the working directory.
        auto bytes = readBytes(planeArg);
        if (!bytes)
            return FrameResult::failure(bytes.error());
        plane.bytes = std::move(bytes).value();
        frame.planes.push_back(std::move(plane));
    }
    return frame;
}

// Mixing a descriptor with format or plane flags is an error rather than one silently winning.
// When neither form was given, the flag reader reports the missing --format.
FrameResult readFrame(const FrameSource &source)
{
    if (!source.descriptor.empty()) {
        if (!source.format.empty() || !source.planes.empty())
            return FrameResult::failure("give either --frame or --format/--plane, not both");
        return readFrameDescriptor(source.descriptor);
    }
    return readFrameFlags(source);
}

} // namespace ekyc_cli
