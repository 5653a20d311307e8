/*
 * Moves RgbaImage pixels to and from picture files, using Qt for encoding and decoding. Writing
 * picks its route by the file extension: raw bytes go out pixel by pixel, PNG goes through a
 * QImage that borrows the pixels. Reading accepts what Qt decodes and converts it to the same byte
 * order, so both directions agree on the layout.
 */
#include "tools/ekyc_sdk_cli/image_files.h"

#include <QImage>
#include <QString>

#include <cstring>
#include <fstream>

namespace ekyc_cli {

using ekyc_sdk::RgbaImage;

namespace {

// The pixel words hold R in the lowest byte, so their little-endian bytes are R, G, B, A.
QImage wrap(const RgbaImage &image)
{
    // This QImage constructor does not copy, so the RgbaImage must outlive the result and keep its
    // pixel buffer unchanged in place.
    return QImage(reinterpret_cast<const uchar *>(image.pixels.data()), image.width, image.height,
                  image.width * 4, QImage::Format_RGBA8888);
}

std::string extensionOf(const std::filesystem::path &file)
{
    std::string ext = file.extension().string();
    // The cast to unsigned char matters because tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes. Lower-casing lets ".PNG" match ".png".
    for (char &c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

} // namespace

ekyc_sdk::Result<bool> writeImage(const RgbaImage &image, const std::filesystem::path &file)
{
    using R = ekyc_sdk::Result<bool>;
    const std::string ext = extensionOf(file);
    if (ext == ".rgba") {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        // Channels are taken out by accessor, so the file order doesn't depend on the machine's
        // byte order. No header is written: a reader must know the width and height, and an empty
        // image gives an empty file.
        for (const uint32_t p : image.pixels) {
            const char bytes[4] = {char(ekyc_sdk::redOf(p)), char(ekyc_sdk::greenOf(p)),
                                   char(ekyc_sdk::blueOf(p)), char(ekyc_sdk::alphaOf(p))};
            out.write(bytes, 4);
        }
        if (!out)
            return R::failure("cannot write " + file.string());
        return true;
    }
    if (ext == ".png") {
        if (image.isEmpty())
            return R::failure("cannot write an empty image as PNG");
        if (!wrap(image).save(QString::fromStdString(file.string()), "PNG"))
            return R::failure("cannot write " + file.string());
        return true;
    }
    return R::failure("output must end in .rgba or .png: " + file.string());
}

ekyc_sdk::Result<RgbaImage> readImage(const std::filesystem::path &file)
{
    QImage loaded(QString::fromStdString(file.string()));
    if (loaded.isNull())
        return ekyc_sdk::Result<RgbaImage>::failure("cannot read image " + file.string());
    // Decoded pictures come in many pixel formats; after this each pixel is four bytes, which the
    // row copy below relies on.
    const QImage rgba = loaded.convertToFormat(QImage::Format_RGBA8888);
    RgbaImage image(rgba.width(), rgba.height());
    // Copied by row because QImage finds each scan line by its own stride, while the target rows
    // are packed. At width 640, row 2 starts at word 1280 and takes 2560 bytes.
    for (int y = 0; y < rgba.height(); ++y)
        std::memcpy(image.pixels.data() + static_cast<size_t>(y) * image.width,
                    rgba.constScanLine(y), static_cast<size_t>(image.width) * 4);
    return image;
}

} // namespace ekyc_cli
