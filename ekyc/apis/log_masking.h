#pragma once

#include <QString>
#include <QStringView>

namespace ekyc {

/// Replaces the values of the keys "jwt", "otp", "answerQuestion" and "debitCardNumber" in a
/// logged body with "***", at any depth.
///
/// Works on the text itself rather than on parsed JSON, so the rest of the body is logged exactly
/// as it came and a truncated or otherwise broken JSON body is masked too.
QString maskSecrets(QStringView body);

} // namespace ekyc
