#pragma once

#include <QString>

namespace ekyc {

/// The 4.2 fee line: "Miễn phí" for "0" or nothing; otherwise the amount as "#,##0" in en_US
/// with the separators as blanks, a blank and the currency. An amount that is not a decimal
/// number is shown as it came.
QString feeText(const QString &amount, const QString &currency);

} // namespace ekyc
