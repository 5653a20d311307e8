/*
 * Copies the build's default constants into a BuildSettings value, decoding text as UTF-8 and
 * converting the deadlines' unit.
 */
#include "ekyc/platform/build_settings.h"

#include "ekyc/platform/build_settings_defaults.h"

namespace ekyc {

BuildSettings BuildSettings::fromBuild()
{
    namespace d = build_defaults;
    BuildSettings settings;
    settings.baseUrlDev = QString::fromUtf8(d::baseUrlDev);
    settings.baseUrlPilot = QString::fromUtf8(d::baseUrlPilot);
    settings.baseUrlProd = QString::fromUtf8(d::baseUrlProd);
    settings.defaultLogoUrl = QString::fromUtf8(d::defaultLogoUrl);
    settings.hotline = QString::fromUtf8(d::hotline);
    settings.registrationLink = QString::fromUtf8(d::registrationLink);
    settings.docPaymentAccountUrl = QString::fromUtf8(d::docPaymentAccountUrl);
    settings.docDebitCardUrl = QString::fromUtf8(d::docDebitCardUrl);
    settings.docEbankingUrl = QString::fromUtf8(d::docEbankingUrl);
    settings.assetBundleRoot = QString::fromUtf8(d::assetBundleRoot);
    // The build states deadlines in seconds and the fields hold milliseconds, so 30 becomes 30000.
    // The product has to fit an int. The answer limit below is in bytes and passes through
    // unscaled.
    settings.apiDeadlineMs = d::apiDeadlineSeconds * 1000;
    settings.uploadDeadlineMs = d::uploadDeadlineSeconds * 1000;
    settings.maxAnswerBytes = d::maxAnswerBytes;
    return settings;
}

} // namespace ekyc
