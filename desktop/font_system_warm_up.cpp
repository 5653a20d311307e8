#include "desktop/font_system_warm_up.h"

#include <fontconfig/fontconfig.h>

namespace ekyc {

FontSystemWarmUp::FontSystemWarmUp()
    : m_thread([] { FcInit(); })
{}

FontSystemWarmUp::~FontSystemWarmUp()
{
    m_thread.join();
}

} // namespace ekyc
