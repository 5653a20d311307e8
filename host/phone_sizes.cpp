#include "phone_sizes.h"

#include <QRegularExpression>

namespace PhoneSizes {
namespace {

// Narrower than the smallest phone the onboarding supports or larger than a tablet is a typo.
constexpr int smallestSide = 240;
constexpr int largestSide = 2000;

} // namespace

const QList<PhonePreset> &presets()
{
    // Logical pixels as the phones report them; the insets are their home indicator or gesture
    // bar (phones with a home button have none).
    static const QList<PhonePreset> list = {
        {QStringLiteral("iphone-se"), {320, 568}, 0},
        {QStringLiteral("galaxy-s7"), {360, 640}, 0},
        {QStringLiteral("iphone-8"), {375, 667}, 0},
        {QStringLiteral("iphone-14"), {390, 844}, 34},
        {QStringLiteral("pixel-7"), {412, 915}, 24},
        {QStringLiteral("iphone-14-pro-max"), {430, 932}, 34},
    };
    return list;
}

std::optional<PhonePreset> find(const QString &name)
{
    for (const PhonePreset &preset : presets()) {
        if (preset.name == name)
            return preset;
    }
    return std::nullopt;
}

std::optional<QSize> parse(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,4})x(\\d{1,4})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QSize size(match.captured(1).toInt(), match.captured(2).toInt());
    if (size.width() < smallestSide || size.height() < smallestSide || size.width() > largestSide ||
        size.height() > largestSide)
        return std::nullopt;
    return size;
}

QString describe()
{
    QStringList lines;
    for (const PhonePreset &preset : presets())
        lines.append(QStringLiteral("%1 %2x%3, inset %4")
                         .arg(preset.name)
                         .arg(preset.size.width())
                         .arg(preset.size.height())
                         .arg(preset.bottomInset));
    return lines.join(QStringLiteral("; "));
}

} // namespace PhoneSizes
