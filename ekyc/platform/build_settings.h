#pragma once

#include <QString>

namespace ekyc {

/// The bank's values the module needs (backends, logo, hotline, links); defaults come from the
/// build.
struct BuildSettings
{
    QString baseUrlDev;
    QString baseUrlPilot;
    QString baseUrlProd;
    QString defaultLogoUrl;
    QString hotline;
    QString registrationLink;
    QString docPaymentAccountUrl;
    QString docDebitCardUrl;
    QString docEbankingUrl;
    /// The folder that holds the application's "assets/" (model files of the on-device checks).
    QString assetBundleRoot;

    static BuildSettings fromBuild();
};

} // namespace ekyc
