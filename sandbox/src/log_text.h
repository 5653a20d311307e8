#pragma once

#include <string>
#include <string_view>

namespace sandbox {

/// `text` fit for one console line: control characters (C0, DEL and the C1 range, CR and LF
/// among them) become \xNN, and a backslash is doubled so an escape cannot be forged. Everything
/// the sandbox logs passes here: paths arrive percent-decoded, and a decoded CR LF in one wrote
/// a forged line of the sender's choosing.
std::string escapeForLog(std::string_view text);

} // namespace sandbox
