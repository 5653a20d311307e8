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

    static BuildSettings fromBuild();
};

} // namespace ekyc
