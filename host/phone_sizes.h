#pragma once

#include <QList>
#include <QSize>
#include <QString>

#include <optional>

/// A phone the host can pose as: its screen in logical pixels and the safe-area inset below
/// the content (a home indicator or gesture bar).
struct PhonePreset
{
    QString name;
    QSize size;
    double bottomInset = 0;
};

namespace PhoneSizes {

/// The window the host opens without --size or --device.
inline constexpr QSize defaultSize{390, 844};

/// The phones of `--device`, smallest first.
const QList<PhonePreset> &presets();
std::optional<PhonePreset> find(const QString &name);
/// "WxH" in logical pixels, each side within what a phone screen can be; nothing otherwise.
std::optional<QSize> parse(const QString &text);
/// One line per preset for the help text: "iphone-se 320x568, inset 0".
QString describe();

} // namespace PhoneSizes
