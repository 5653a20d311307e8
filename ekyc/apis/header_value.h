#pragma once

#include <QStringView>

namespace ekyc {

/// Whether a value from outside (a token in an answer, a code from the host) may go into a request
/// header as it is: empty, or visible ASCII only. Qt sends header values unchecked, so a CR or LF
/// in one would add header lines of the sender's choosing to every later request.
bool isPlainHeaderToken(QStringView value);

} // namespace ekyc
