/*
 * Runs FcInit on its own thread; wait joins it once, and further calls return immediately.
 */
#include "desktop/font_system_warm_up.h"

#include <fontconfig/fontconfig.h>

namespace ekyc {

FontSystemWarmUp::FontSystemWarmUp()
    : m_thread([] { FcInit(); })
{}

FontSystemWarmUp::~FontSystemWarmUp()
{
    wait();
}

void FontSystemWarmUp::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace ekyc
