/*
 * Holds the configuration given by the host and derives the logo, brand colour and camera
 * resolution from it or from the platform. setConfig replaces the whole set and then emits one
 * signal. The colour is kept as text and parsed on each getColor call, so a bad value shows up
 * there and not when it is set. setBuildContext has to run before getBuildContext.
 */
#include "ekyc/helpers/app_config.h"

#include "ekyc/helpers/log.h"
#include "ekyc/platform/platform.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace ekyc {
namespace {

QString orNull(const std::optional<QString> &value)
{
    return value ? *value : QStringLiteral("null");
}

// Reals are written with a fractional part even when integral ("2.0"), like the host writes them.
QString formatReal(double value)
{
    // The shortest text that reads back as the same number: the log shows what was configured.
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // Turns "2" into "2.0" and leaves "1.5" and "1e+20" alone. Infinity and NaN are excluded, as a
    // suffix would make no sense on them.
    if (!text.contains(u'.') && !text.contains(u'e') && std::isfinite(value))
        text += QStringLiteral(".0");
    return text;
}

// The prefix test is case-sensitive and also covers https. An absent logo or another kind of text
// gives the default.
QString logoOrDefault(const std::optional<QString> &logo, const QString &defaultLogo)
{
    return logo && logo->startsWith(u"http") ? *logo : defaultLogo;
}

} // namespace

AppConfig::AppConfig(QString defaultLogoUrl, const Platform &platform, CameraService &cameraService,
                     QObject *parent)
    : QObject(parent)
    , m_defaultLogoUrl(std::move(defaultLogoUrl))
    , m_platform(platform)
    , m_cameraService(cameraService)
    , m_logo(m_defaultLogoUrl)
{}

// An argument left empty clears the earlier value, so callers pass the full set each time.
void AppConfig::setConfig(std::optional<QString> logo, std::optional<QString> color,
                          std::optional<QString> deviceType, std::optional<QString> partnerCode,
                          std::optional<QString> referralCode, std::optional<QString> campaignId,
                          std::optional<double> logoRatio, std::optional<QString> env)
{
    m_logo = logoOrDefault(logo, m_defaultLogoUrl);
    m_color = std::move(color);
    m_deviceType = std::move(deviceType);
    m_partnerCode = std::move(partnerCode);
    m_referralCode = std::move(referralCode);
    m_campaignId = std::move(campaignId);
    m_logoRatio = logoRatio;
    m_env = std::move(env);

    const QString ratio = m_logoRatio ? formatReal(*m_logoRatio) : QStringLiteral("null");
    Log(QStringLiteral("SET-CONFIG\n    _logo = ") + m_logo + QStringLiteral(";\n    _color = ") +
        orNull(m_color) + QStringLiteral(";\n    _deviceType = ") + orNull(m_deviceType) +
        QStringLiteral(";\n    _partnerCode = ") + orNull(m_partnerCode) +
        QStringLiteral(";\n    _referralCode = ") + orNull(m_referralCode) +
        QStringLiteral(";\n    _campaignId = ") + orNull(m_campaignId) +
        QStringLiteral(";\n    _logoRatio = ") + ratio + QStringLiteral(";\n    _env = ") +
        orNull(m_env) + QStringLiteral(";\n    "));
    emit changed();
}

QColor AppConfig::getColor() const
{
    if (!m_color)
        return QColor::fromRgba(green);
    if (const auto rgba = _getColorFromHex(*m_color))
        return QColor::fromRgba(*rgba);
    Log(QStringLiteral("Invalid brand colour \"%1\": not a hexadecimal number").arg(*m_color));
    return QColor::fromRgba(green);
}

// Six digits get an opaque alpha in front, so "#00AA11" is read as FF00AA11, while eight digits
// are taken as alpha first. A wrong length such as "#FFF" gives green without a log line; "GG0000"
// has the right length but returns nullopt, which getColor logs before using green.
std::optional<QRgb> AppConfig::_getColorFromHex(const QString &text)
{
    QString hex = text;
    hex.remove(u'#');
    if (hex.size() == 6)
        hex.prepend(QStringLiteral("FF"));
    if (hex.size() != 8)
        return green;
    // Checked beforehand because toUInt is called without a success flag and returns 0 on failure,
    // which would be a fully transparent colour.
    const bool allHexDigits = std::all_of(hex.cbegin(), hex.cend(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
    if (!allHexDigits)
        return std::nullopt;
    return QRgb(hex.toUInt(nullptr, 16));
}

// The assertion vanishes in builds without asserts, so callers must rely on the start-up order.
Navigator &AppConfig::getBuildContext() const
{
    Q_ASSERT_X(m_buildContext, "AppConfig",
               "the root navigation context is read before start-up set it");
    return *m_buildContext;
}

// Only the address is kept, so the navigator must outlive its use through this object.
void AppConfig::setBuildContext(Navigator &navigator)
{
    m_buildContext = &navigator;
}

// Goes from false to true once; repeated calls emit nothing.
void AppConfig::setFirstScreenShown()
{
    if (m_firstScreenShown)
        return;
    m_firstScreenShown = true;
    emit firstScreenShownChanged();
}

std::unique_ptr<CameraController>
AppConfig::getCameraController(const CameraDescription &camera) const
{
    // Older iPhones (no home indicator, so no bottom inset) struggle with 720p streams.
    const bool smallIPhone = m_platform.isIOS() && m_platform.bottomInset() <= 0;
    // The caller owns the returned controller. An iOS device with a bottom inset of 34 gets High,
    // one with 0 gets Medium, and other platforms get High whatever their inset.
    return m_cameraService.createController(camera, smallIPhone ? ResolutionPreset::Medium
                                                                : ResolutionPreset::High);
}

} // namespace ekyc
