#pragma once

#include <thread>

namespace ekyc {

/// Fontconfig reads its configuration (some sixty XML files) and its font caches the first time
/// anything asks for a font: on the desktop that is the first screen's first text, in the
/// middle of showing it. Made at the top of `main`, this reads them on another core while Qt and
/// the module load, and waits for that thread when it goes. Fontconfig's set-up is safe to race
/// with: a thread that asks meanwhile only repeats it.
class FontSystemWarmUp
{
public:
    FontSystemWarmUp();
    ~FontSystemWarmUp();

    FontSystemWarmUp(const FontSystemWarmUp &) = delete;
    FontSystemWarmUp &operator=(const FontSystemWarmUp &) = delete;

private:
    std::thread m_thread;
};

} // namespace ekyc
