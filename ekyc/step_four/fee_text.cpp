/*
 * Formats a fee for display by grouping the digits through the en_US locale and then turning the
 * separators into blanks.
 */
#include "ekyc/step_four/fee_text.h"

#include <QLocale>
#include <QRegularExpression>

namespace ekyc {

QString feeText(const QString &amount, const QString &currency)
{
    if (amount.isEmpty() || amount == u"0")
        return QStringLiteral("Miễn phí");
    static const QRegularExpression decimal(
        QRegularExpression::anchoredPattern(QStringLiteral(R"([+-]?(\d+\.?\d*|\.\d+))")));
    QString text = amount;
    if (decimal.match(amount.trimmed()).hasMatch()) {
        text = QLocale(QLocale::English, QLocale::UnitedStates)
                   .toString(amount.trimmed().toDouble(), 'f', 0);
        // The locale turns "1500000" into "1,500,000", which becomes "1 500 000" here.
        text.replace(u',', u' ').replace(u'.', u' ');
    }
    return text + u' ' + currency;
}

} // namespace ekyc
