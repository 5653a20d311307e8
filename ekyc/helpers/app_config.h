#pragma once

#include "ekyc/platform/camera/camera_service.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <optional>

namespace ekyc {

class Navigator;
class Platform;

/// The host's configuration (partner, campaign, device, backend, brand colour, logo), the root
/// navigation context, and the rule for creating camera controllers.
class AppConfig : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString logo READ logo NOTIFY changed)
    Q_PROPERTY(QColor getColor READ getColor NOTIFY changed)
    Q_PROPERTY(double logoRatio READ logoRatioOrZero NOTIFY changed)
    Q_PROPERTY(bool firstScreenShown READ firstScreenShown NOTIFY firstScreenShownChanged)
public:
    static constexpr QRgb green = 0xFF4CAF50;

    AppConfig(QString defaultLogoUrl, const Platform &platform, CameraService &cameraService,
              QObject *parent = nullptr);

    void setConfig(std::optional<QString> logo, std::optional<QString> color,
                   std::optional<QString> deviceType, std::optional<QString> partnerCode,
                   std::optional<QString> referralCode, std::optional<QString> campaignId,
                   std::optional<double> logoRatio, std::optional<QString> env);

    QString logo() const { return m_logo; }
    const std::optional<QString> &color() const { return m_color; }
    const std::optional<QString> &deviceType() const { return m_deviceType; }
    const std::optional<QString> &partnerCode() const { return m_partnerCode; }
    const std::optional<QString> &referralCode() const { return m_referralCode; }
    const std::optional<QString> &campaignId() const { return m_campaignId; }
    const std::optional<double> &logoRatio() const { return m_logoRatio; }
    const std::optional<QString> &env() const { return m_env; }

    /// The brand colour, worked out on every read; green when absent or unreadable.
    QColor getColor() const;

    /// Parses a hexadecimal colour text; nothing when it is not hexadecimal.
    static std::optional<QRgb> _getColorFromHex(const QString &text);

    /// The root navigation context; reading it before start-up stored it is a programming error.
    Navigator &getBuildContext() const;
    bool hasBuildContext() const { return m_buildContext != nullptr; }
    void setBuildContext(Navigator &navigator);

    std::unique_ptr<CameraController> getCameraController(const CameraDescription &camera) const;

    /// Whether the first screen has been painted; what it does not need to show (the host's
    /// logo, which brings up the network and TLS) waits for it.
    bool firstScreenShown() const { return m_firstScreenShown; }
    void setFirstScreenShown();

signals:
    void changed();
    void firstScreenShownChanged();

private:
    double logoRatioOrZero() const { return m_logoRatio.value_or(0.0); }

    QString m_defaultLogoUrl;
    const Platform &m_platform;
    CameraService &m_cameraService;

    QString m_logo;
    std::optional<QString> m_color;
    std::optional<QString> m_deviceType;
    std::optional<QString> m_partnerCode;
    std::optional<QString> m_referralCode;
    std::optional<QString> m_campaignId;
    std::optional<double> m_logoRatio;
    std::optional<QString> m_env;
    Navigator *m_buildContext = nullptr;
    bool m_firstScreenShown = false;
};

} // namespace ekyc
