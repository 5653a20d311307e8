#include "ekyc/main/ekyc_version.h"

namespace ekyc {

const char *version()
{
    return EKYC_VERSION_TEXT;
}

} // namespace ekyc
