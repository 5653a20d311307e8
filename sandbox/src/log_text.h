#pragma once

#include <string>
#include <string_view>

namespace sandbox {

/// `text` fit for one console line: control characters (C0, DEL and the C1 range, CR and LF
/// among them) and bytes that are not UTF-8 become \xNN, the line and paragraph separators
/// U+2028 and U+2029 become \u2028 and \u2029, and a backslash is doubled so an escape cannot
/// be forged. Everything
/// the sandbox logs passes here: paths arrive percent-decoded, and a decoded CR LF in one wrote
/// a forged line of the sender's choosing.
std::string escapeForLog(std::string_view text);

} // namespace sandbox
