#pragma once

#include <QString>

namespace ekyc {

/// The text with every precomposed Vietnamese vowel that carries a tone mark or a vowel-quality
/// mark (circumflex, breve, horn) replaced by its plain letter in the same case, and đ/Đ by d/D.
/// Everything else stays as it is, separate combining marks included: "Hà Nội" gives "Ha Noi".
QString removeVietnameseAccents(const QString &text);

} // namespace ekyc
