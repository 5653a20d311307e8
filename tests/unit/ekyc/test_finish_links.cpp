// The addresses the finish screens open: the contract page with the customer's token in its
// query, and the bank's published terms, opened outside the module or answered with a toast.
#include "ekyc/main/state_registry.h"
#include "ekyc/step_four/ekyc_step_four_notifier.h"

#include "http/api_fixture.h"

#include <gtest/gtest.h>

namespace ekyc::test {
namespace {

class FinishLinksTest : public ApiFixture
{
protected:
    StateRegistry registry{ts.services};
    EKycStepFourNotifier &stepFour = registry.get<EKycStepFourNotifier>();
};

TEST_F(FinishLinksTest, ContractAddressIsTheBackendPageWithTheTokenInItsQuery)
{
    const struct
    {
        const char *token;
        const char *query;
    } cases[] = {
        {"eyJhbGciOiJIUzI1NiJ9.eyJsZWFkIjo3fQ.c2ln-_",
         "eyJhbGciOiJIUzI1NiJ9.eyJsZWFkIjo3fQ.c2ln-_"},
        // No token yet: the page is still asked for, with an empty value.
        {"", ""},
        // A stored value cannot end the query or add parameters of its own.
        {"a&lead=8#x", "a%26lead%3D8%23x"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.token);
        ts.data.setValue(QString::fromLatin1(c.token));
        EXPECT_EQ(stepFour.contractUrl(),
                  server.baseUrl() + QStringLiteral("contract?token=") + QLatin1String(c.query));
    }
    EXPECT_EQ(stepFour.baseUrl(), server.baseUrl());
    configure({}, QStringLiteral("pilot"));
    EXPECT_TRUE(stepFour.contractUrl().startsWith(u"https://pilot.invalid/contract?token="));
}

TEST_F(FinishLinksTest, TermsDocumentsOpenOutsideTheModuleOrShowAToast)
{
    const struct
    {
        const char *document;
        QString address;
    } documents[] = {{"paymentAccount", ts.settings.docPaymentAccountUrl},
                     {"debitCard", ts.settings.docDebitCardUrl},
                     {"ebanking", ts.settings.docEbankingUrl}};
    for (const auto &d : documents) {
        SCOPED_TRACE(d.document);
        ts.urls.launched.clear();
        stepFour.openTermsDocument(QString::fromLatin1(d.document));
        EXPECT_EQ(ts.urls.launched, QList<QUrl>{QUrl(d.address)});
    }
    EXPECT_TRUE(ts.toasts.shown.isEmpty());

    // A name the screen never sends opens nothing.
    ts.urls.launched.clear();
    stepFour.openTermsDocument(QStringLiteral("contract"));
    EXPECT_TRUE(ts.urls.launched.isEmpty());
    EXPECT_TRUE(ts.toasts.shown.isEmpty());

    ts.urls.launchable = false;
    stepFour.openTermsDocument(QStringLiteral("debitCard"));
    ASSERT_EQ(ts.toasts.shown.size(), 1);
    EXPECT_EQ(ts.toasts.shown[0].message, QStringLiteral("Lỗi không tìm thấy Kelvora Orin"));
}

} // namespace
} // namespace ekyc::test
