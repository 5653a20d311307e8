/*
 * Supplies the face tests with a hand-driven task queue, pictures, camera frames and detections.
 * Worker threads post through the queue's executor, and a task runs only when the test thread asks
 * for it, outside the lock. Pictures are read or painted as RGBA and can then be laid out as BGRA
 * or YUV frames, so that one image can be compared across formats.
 */
#include "tests/unit/ekyc_sdk/test_face_support.h"

#include <QImage>

#include <algorithm>

namespace face_test {

ekyc_sdk::Executor TaskQueue::executor()
{
    // The executor holds the shared state and not the queue object, so a worker may still post
    // after the TaskQueue is gone; such a task is simply never run.
    return [shared = m_shared](std::function<void()> task) {
        {
            std::lock_guard lock(shared->mutex);
            shared->tasks.push_back(std::move(task));
        }
        // Notified after the lock is released, so the woken thread doesn't run straight into a
        // held mutex.
        shared->wake.notify_one();
    };
}

bool TaskQueue::runOne(std::chrono::seconds patience)
{
    std::function<void()> task;
    {
        std::unique_lock lock(m_shared->mutex);
        // The condition is checked before waiting and after each wake-up, so a task posted earlier
        // is not missed and a spurious wake-up does no harm.
        if (!m_shared->wake.wait_for(lock, patience, [&] { return !m_shared->tasks.empty(); }))
            return false;
        task = std::move(m_shared->tasks.front());
        m_shared->tasks.pop_front();
    }
    // Runs without the lock, because a task may itself post to this queue and would otherwise
    // deadlock.
    task();
    return true;
}

int TaskQueue::runPending()
{
    int ran = 0;
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard lock(m_shared->mutex);
            // Looked at afresh in each round, so tasks posted by the tasks being run are run and
            // counted too.
            if (m_shared->tasks.empty())
                return ran;
            task = std::move(m_shared->tasks.front());
            m_shared->tasks.pop_front();
        }
        task();
        ++ran;
    }
}

ekyc_sdk::RgbaImage readPicture(const std::filesystem::path &file)
{
    // Pixel by pixel rather than convertToFormat: Qt converts large pictures on its thread
    // pool, which the sanitizer runs would have to see through.
    const QImage image(QString::fromStdString(file.string()));
    if (image.isNull())
        return {};
    ekyc_sdk::RgbaImage out(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // QImage gives the colour as ARGB whatever the file's format, so the channels are
            // taken apart and packed again in the SDK's order.
            const QRgb p = image.pixel(x, y);
            out.pixel(x, y) = ekyc_sdk::packRgba(qRed(p), qGreen(p), qBlue(p), qAlpha(p));
        }
    return out;
}

ekyc_sdk::RgbaImage twoAstronauts(const ekyc_sdk::RgbaImage &astronaut)
{
    ekyc_sdk::RgbaImage out(512, 512);
    for (int y = 0; y < 512 && y < astronaut.height; ++y)
        for (int x = 0; x < 256; ++x) {
            // Takes columns 96 to 351. In a narrower picture the last column is repeated instead
            // of reading past the row.
            const uint32_t p = astronaut.pixel(std::min(96 + x, astronaut.width - 1), y);
            out.pixel(x, y) = p;
            out.pixel(256 + x, y) = p;
        }
    return out;
}

ekyc_sdk::CameraImage bgraFrame(const ekyc_sdk::RgbaImage &image)
{
    ekyc_sdk::CameraImage frame{
        ekyc_sdk::ImageFormatGroup::bgra8888, image.width, image.height, {}};
    ekyc_sdk::CameraPlane plane;
    // Rows are packed without padding, unlike the luma rows of the YUV frame.
    plane.bytesPerRow = image.width * 4;
    plane.bytesPerPixel = 4;
    plane.width = image.width;
    plane.height = image.height;
    plane.bytes.reserve(image.pixels.size() * 4);
    for (const uint32_t p : image.pixels) {
        plane.bytes.push_back(ekyc_sdk::blueOf(p));
        plane.bytes.push_back(ekyc_sdk::greenOf(p));
        plane.bytes.push_back(ekyc_sdk::redOf(p));
        plane.bytes.push_back(ekyc_sdk::alphaOf(p));
    }
    frame.planes.push_back(std::move(plane));
    return frame;
}

ekyc_sdk::CameraImage yuvFrame(const ekyc_sdk::RgbaImage &image, int pixelStride)
{
    const int w = image.width;
    const int h = image.height;
    // The padding makes a reader that assumes rows of width w drift by 24 bytes a row.
    const int lumaStride = w + 24;
    // Rounded up so that an odd last column or row has a chroma sample as well: width 5 gives 3.
    const int chromaW = (w + 1) / 2;
    const int chromaH = (h + 1) / 2;
    const int chromaStride = chromaW * pixelStride;
    ekyc_sdk::CameraImage frame{ekyc_sdk::ImageFormatGroup::yuv420, w, h, {}};
    // The buffers start at zero, and both the row padding and the gaps between spaced chroma
    // samples stay that way.
    frame.planes.push_back({std::vector<uint8_t>(size_t(lumaStride) * h), lumaStride, 1, w, h});
    for (int p = 0; p < 2; ++p)
        frame.planes.push_back({std::vector<uint8_t>(size_t(chromaStride) * chromaH), chromaStride,
                                pixelStride, chromaW, chromaH});
    const auto byte = [](double v) {
        // Adding 0.5 rounds to nearest. The clamp is needed at the top: pure blue gives 128 +
        // 127.5 + 0.5 = 256, which doesn't fit in a byte.
        return static_cast<uint8_t>(std::clamp(v + 0.5, 0.0, 255.0));
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = image.pixel(x, y);
            const double r = ekyc_sdk::redOf(p), g = ekyc_sdk::greenOf(p), b = ekyc_sdk::blueOf(p);
            frame.planes[0].bytes[size_t(y) * lumaStride + x] =
                byte(0.299 * r + 0.587 * g + 0.114 * b);
            // Chroma comes from the top left pixel of each 2 x 2 block and is not averaged, so
            // fine colour detail is lost.
            if (x % 2 == 0 && y % 2 == 0) {
                // For width 400 and stride 2 a chroma row has 400 bytes, so pixel (6, 4) goes to 2
                // * 400 + 3 * 2 = 806.
                const size_t at = size_t(y / 2) * chromaStride + size_t(x / 2) * pixelStride;
                frame.planes[1].bytes[at] = byte(128 - 0.168736 * r - 0.331264 * g + 0.5 * b);
                frame.planes[2].bytes[at] = byte(128 + 0.5 * r - 0.418688 * g - 0.081312 * b);
            }
        }
    return frame;
}

ekyc_sdk::RgbaImage solid(int width, int height, uint8_t r, uint8_t g, uint8_t b)
{
    ekyc_sdk::RgbaImage image(width, height);
    std::fill(image.pixels.begin(), image.pixels.end(), ekyc_sdk::packRgba(r, g, b));
    return image;
}

ekyc_sdk::Detection detection(double xMin, double yMin, double width, double height, double score)
{
    ekyc_sdk::Detection d;
    d.score = score;
    d.xMin = xMin;
    d.yMin = yMin;
    d.width = width;
    d.height = height;
    // Spreads the points from 1/7 to 6/7 of the width at half height, all inside the box. They lie
    // on one line, so triangles between them have practically no area; head turn tests must move
    // them first.
    for (int k = 0; k < 6; ++k)
        d.landmarks.push_back({xMin + width * (k + 1) / 7.0, yMin + height / 2});
    return d;
}

} // namespace face_test
