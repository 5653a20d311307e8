#pragma once

#include <thread>

namespace ekyc {

/// Fontconfig reads its configuration (some sixty XML files) and its font caches the first time
/// anything asks for a font: on the desktop that is the first screen's first text, in the
/// middle of showing it. Made at the top of `main`, this reads them on another core while Qt and
/// the module load.
class FontSystemWarmUp
{
public:
    FontSystemWarmUp();
    /// Waits for the reading if `wait` was not called.
    ~FontSystemWarmUp();

    FontSystemWarmUp(const FontSystemWarmUp &) = delete;
    FontSystemWarmUp &operator=(const FontSystemWarmUp &) = delete;

    /// Waits until fontconfig is ready. Call before anything asks Qt for a font: a second
    /// thread starting fontconfig meanwhile would read it all again and throw one copy away.
    void wait();

private:
    std::thread m_thread;
};

} // namespace ekyc
