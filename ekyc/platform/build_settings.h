#pragma once

#include <QString>
#include <QtGlobal>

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
    /// Longest a JSON call may take in all, however steadily the server drips its answer.
    int apiDeadlineMs = 0;
    /// The same for an upload (a photo, the liveness video) and its answer.
    int uploadDeadlineMs = 0;
    /// Largest answer body read; a larger one is refused without being read whole.
    qint64 maxAnswerBytes = 0;

    static BuildSettings fromBuild();
};

} // namespace ekyc
