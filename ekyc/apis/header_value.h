#pragma once

#include <QStringView>

namespace ekyc {

/// Whether a value from outside (a token in an answer, a code from the host) may go into a request
/// header as it is: empty, or visible ASCII only. Qt sends header values unchecked, so a CR or LF
/// in one would add header lines of the sender's choosing to every later request.
bool isPlainHeaderToken(QStringView value);

/// Whether a text the host configures would change the request it goes into as a header value:
/// a control character (U+0000 to U+001F, U+007F) can end the header line. Blanks and letters
/// of any script travel as given, in UTF-8.
bool hasControlCharacters(QStringView value);

} // namespace ekyc
