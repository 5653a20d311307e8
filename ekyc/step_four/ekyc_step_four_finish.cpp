// What the terms confirmation, the contract viewer and the success screen ask of the step-four
// state besides the final OTP: the backend's pages and the bank's published terms.
#include "ekyc/apis/api_helper.h"
#include "ekyc/helpers/log.h"
#include "ekyc/helpers/toast_helper.h"
#include "ekyc/platform/build_settings.h"
#include "ekyc/platform/services.h"
#include "ekyc/platform/url_launcher.h"
#include "ekyc/step_four/ekyc_step_four_notifier.h"

#include <QUrl>

namespace ekyc {

QString EKycStepFourNotifier::contractUrl() const
{
    // A token is URL-safe as issued; encoding it anyway keeps a stray "&" or "#" in a stored
    // value from ending the query early or adding parameters of its own.
    const ApiHelper api(m_services);
    return api.getUrl() + QStringLiteral("contract?token=") +
           QString::fromLatin1(QUrl::toPercentEncoding(api.getJWT()));
}

void EKycStepFourNotifier::openTermsDocument(const QString &document)
{
    const BuildSettings &settings = m_services.settings;
    QString address;
    if (document == u"paymentAccount")
        address = settings.docPaymentAccountUrl;
    else if (document == u"debitCard")
        address = settings.docDebitCardUrl;
    else if (document == u"ebanking")
        address = settings.docEbankingUrl;
    else {
        Log(QStringLiteral("step four: no terms document named ") + document);
        return;
    }
    const QUrl link(address);
    if (m_services.urls.canLaunch(link) && m_services.urls.launch(link))
        return;
    m_services.toasts.show(QStringLiteral("Lỗi không tìm thấy Kelvora Orin"));
}

} // namespace ekyc
