// The loads that pre-fill steps 4.1 and 4.2, the card list, the referral lookup and the success
// event. The screens start them as they are created, before such a screen is the top page, so
// they take no screen guard: the loads only fill this holder, which the next showing of the
// screen loads afresh anyway.
#include "ekyc/apis/api_error.h"
#include "ekyc/apis/step_four_api.h"
#include "ekyc/helpers/event_helper.h"
#include "ekyc/helpers/log.h"
#include "ekyc/platform/services.h"
#include "ekyc/step_four/ekyc_card_model.h"
#include "ekyc/step_four/ekyc_step_four_notifier.h"
#include "ekyc/step_four/json_variant.h"

#include <QPointer>

#include <exception>
#include <iterator>

namespace ekyc {
namespace {

const QString daoNotFound = QStringLiteral("Mã DAO Không chính xác");

void logFailure(const char *what, const std::exception *error)
{
    Log(error ? QStringLiteral("step four: %1 failed: %2")
                    .arg(QLatin1String(what), QString::fromUtf8(error->what()))
              : QStringLiteral("step four: %1 failed").arg(QLatin1String(what)));
}

int usesIndex(const QString &code)
{
    const auto &codes = EKycStepFourNotifier::usesCodes;
    for (int i = 0; i < int(std::size(codes)); ++i) {
        if (code == QLatin1String(codes[i]))
            return i;
    }
    return 0;
}

FourPointOneRequestModel formOne(const LeadInfoResponseModel41::Data &lead)
{
    FourPointOneRequestModel form;
    form.gender = lead.gender;
    // The US-person answer always starts at "no", whatever the lead holds.
    form.isUSCitizen = false;
    form.residentialProvince = lead.residentialProvince;
    form.residentialProvinceCode = lead.residentialProvinceCode;
    form.residentialDistrict = lead.residentialDistrict;
    form.residentialDistrictCode = lead.residentialDistrictCode;
    form.residentialWard = lead.residentialWard;
    form.residentialWardCode = lead.residentialWardCode;
    form.residentialAddress = lead.residentialAddress;
    form.isUseCurAddress = lead.isUseCurAddress;
    form.currentProvince = lead.currentProvince;
    form.currentProvinceCode = lead.currentProvinceCode;
    form.currentDistrict = lead.currentDistrict;
    form.currentDistrictCode = lead.currentDistrictCode;
    form.currentWard = lead.currentWard;
    form.currentWardCode = lead.currentWardCode;
    form.currentAddress = lead.currentAddress;
    form.uses = lead.uses;
    return form;
}

/// The lead's security question when the drop-down offers it; otherwise the first question, which
/// is what the drop-down then shows, so the form sends what the customer sees.
QString shownSecurityQuestion(const QString &stored)
{
    const QList<EKycDropDownButtonModel> questions = EKycStepFourNotifier::securityQuestions();
    for (const EKycDropDownButtonModel &question : questions) {
        if (question.value == stored)
            return stored;
    }
    return questions.first().value;
}

QString referralCode(const LeadInfoResponseModel::Data &lead)
{
    return lead.daoCode == QLatin1String(EKycStepFourNotifier::digitalStaffCode) ? lead.introducer
                                                                                 : lead.daoCode;
}

FourPointTwoRequestModel formTwo(const LeadInfoResponseModel::Data &lead)
{
    FourPointTwoRequestModel form;
    form.daoCode = referralCode(lead);
    // Delivered to the permanent address when it is also the current one.
    const bool permanent = lead.isUseCurAddress;
    form.receiveAtHomeDetail = permanent ? lead.residentialAddress : lead.currentAddress;
    form.receiveAtHomeProvince = permanent ? lead.residentialProvince : lead.currentProvince;
    form.receiveAtHomeProvinceCode =
        permanent ? lead.residentialProvinceCode : lead.currentProvinceCode;
    form.receiveAtHomeDistrict = permanent ? lead.residentialDistrict : lead.currentDistrict;
    form.receiveAtHomeDistrictCode =
        permanent ? lead.residentialDistrictCode : lead.currentDistrictCode;
    form.receiveAtHomeWards = permanent ? lead.residentialWard : lead.currentWard;
    form.receiveAtHomeWardsCode = permanent ? lead.residentialWardCode : lead.currentWardCode;
    // Without a user name of its own the phone number is the user name.
    form.userNameRegisterOrin =
        lead.isQuentaUserNamelExist ? lead.userNameRegisterOrin : lead.phone;
    form.answerQuestion = lead.answerQuestion;
    form.cardRegister = lead.cardRegister;
    form.email = lead.email;
    form.emailRegisterOrin = lead.emailRegisterOrin;
    form.isReceiveAtHome = lead.isReceiveAtHome;
    // An answer not given yet is false here; openPrimeCard / openVirtualCard keep it unanswered.
    form.isRegisterCard = lead.isRegisterCard.value_or(false);
    form.isRegisterCardVirtual = lead.isRegisterCardVirtual.value_or(false);
    form.secretQuestion = shownSecurityQuestion(lead.secretQuestion);
    form.receiveCardBranchCode = lead.receiveCardBranchCode;
    form.receiveCardBranchAddress = lead.receiveCardBranchAddress;
    form.receiveCardBranchProvince = lead.receiveCardBranchProvince;
    form.receiveCardBranchProvinceCode = lead.receiveCardBranchProvinceCode;
    form.receiveCardBranchDistrict = lead.receiveCardBranchDistrict;
    form.receiveCardBranchDistrictCode = lead.receiveCardBranchDistrictCode;
    form.receiveCardBranchName = lead.receiveCardBranchName;
    return form;
}

int answerIndex(const std::optional<bool> &answer)
{
    if (!answer)
        return -1;
    return *answer ? 0 : 1;
}

QString accountType(const QString &accountNumber)
{
    if (accountNumber.isEmpty())
        return QStringLiteral("esothuong");
    if (accountNumber.size() == 10 && accountNumber.startsWith(u'0'))
        return QStringLiteral("phonenumber");
    return QStringLiteral("esodep");
}

QList<EventKeyValue> successPairs(const QString &isEtb, const QString &accountNumber,
                                  const QString &transactionId)
{
    return {{QStringLiteral("cus_type"),
             isEtb == u"true" ? QStringLiteral("no") : QStringLiteral("yes")},
            {QStringLiteral("account_type"), accountType(accountNumber)},
            {QStringLiteral("transactionid"), transactionId}};
}

} // namespace

QCoro::Task<> EKycStepFourNotifier::loadProvinces()
{
    QPointer<EKycStepFourNotifier> self(this);
    const ProvinceResponseModel all = co_await StepFourApi(m_services).getProvinceNotHasBranch();
    if (!self)
        co_return;
    m_provinceInfos = all.data.provinceInfos;
    m_provinceInfosForQml = recordsToVariant(m_provinceInfos);
    const ProvinceResponseModel withBranches =
        co_await StepFourApi(m_services).getProvinceHasBranch();
    if (!self)
        co_return;
    m_provinceInfosHasBrannch = withBranches.data.provinceInfos;
    m_provinceInfosHasBrannchForQml = recordsToVariant(m_provinceInfosHasBrannch);
}

void EKycStepFourNotifier::loadLeadInfo41()
{
    loadLeadInfo41Task();
}

QCoro::Task<> EKycStepFourNotifier::loadLeadInfo41Task()
{
    m_isLeadInfo41Loaded = false;
    // A newer load (the screen opened again, or its retry) supersedes this one.
    RunningRequest request = m_requests.start(LeadInfo41, OnLeaving::KeepAnswer);
    bool loaded = false;
    bool untoldFailure = false;
    try {
        LeadInfoResponseModel41 lead = co_await StepFourApi(m_services).getLeadInfo41();
        if (!request.current())
            co_return;
        m_selectedUsesIndex = usesIndex(lead.data.uses);
        m_usePermantAddressAsCurrentAddress = lead.data.isUseCurAddress;
        m_fourPointOneRequestModel = formOne(lead.data);
        // Without a purpose of its own the drop-down shows the first one, so the form sends
        // what the customer sees selected; an unknown code stays as the backend gave it.
        if (m_fourPointOneRequestModel->uses.isEmpty())
            m_fourPointOneRequestModel->uses = QString::fromLatin1(usesCodes[m_selectedUsesIndex]);
        m_leadInfoResponseModel41 = std::move(lead);
        co_await loadProvinces();
        if (!request.current())
            co_return;
        loaded = true;
    } catch (const std::exception &error) {
        logFailure("loading lead data 4.1", &error);
        untoldFailure = untold(error);
    } catch (...) {
        logFailure("loading lead data 4.1", nullptr);
        untoldFailure = true;
    }
    if (!request.current())
        co_return;
    if (untoldFailure)
        showFailure();
    // The screen leaves its loading state either way (the request's end notifies).
    m_isLeadInfo41Loaded = loaded;
}

void EKycStepFourNotifier::loadLeadInfo42()
{
    loadLeadInfo42Task();
}

void EKycStepFourNotifier::applyLeadInfo42(const LeadInfoResponseModel &lead)
{
    const LeadInfoResponseModel::Data &data = lead.data;
    m_leadInfoResponseModel = lead;
    m_receiveCardAt = data.isReceiveAtHome ? 0 : 1;
    m_fourPointTwoRequestModel = formTwo(data);
    // The user name can be edited only when the lead has one of its own.
    setShouldEnableUserNameRegisterOrin(data.isQuentaUserNamelExist);
    m_daoNumber = referralCode(data);
    m_openPrimeCard = answerIndex(data.isRegisterCard);
    m_openVirtualCard = answerIndex(data.isRegisterCardVirtual);
}

QCoro::Task<> EKycStepFourNotifier::loadLeadInfo42Task()
{
    m_isLeadInfo42Loaded = false;
    RunningRequest request = m_requests.start(LeadInfo42, OnLeaving::KeepAnswer);
    setErrEmail();
    bool loaded = false;
    bool untoldFailure = false;
    try {
        const LeadInfoResponseModel lead = co_await StepFourApi(m_services).getLeadInfo42();
        if (!request.current())
            co_return;
        applyLeadInfo42(lead);
        co_await loadProvinces();
        if (!request.current())
            co_return;
        loaded = true;
    } catch (const std::exception &error) {
        logFailure("loading lead data 4.2", &error);
        untoldFailure = untold(error);
    } catch (...) {
        logFailure("loading lead data 4.2", nullptr);
        untoldFailure = true;
    }
    if (!request.current())
        co_return;
    if (untoldFailure)
        showFailure();
    // The screen leaves its loading state either way (the request's end notifies).
    request.finish();
    if (!loaded)
        co_return;
    m_isLeadInfo42Loaded = true;
    getDAO();
    validateEmail();
}

void EKycStepFourNotifier::setCards(QList<EKycCard> cards)
{
    m_cards = std::move(cards);
    m_cardsForQml = recordsToVariant(m_cards);
    m_cardModelsForQml.clear();
    for (const EKycCardModel &model : EKycCardModel::fromCards(m_cards))
        m_cardModelsForQml.append(model.toMap());
}

void EKycStepFourNotifier::getListCards()
{
    getListCardsTask();
}

QCoro::Task<> EKycStepFourNotifier::getListCardsTask()
{
    RunningRequest request = m_requests.start(Cards, OnLeaving::KeepAnswer);
    if (m_cardsUnavailable) {
        // Asked again: the card area waits for this answer.
        m_cardsUnavailable = false;
        emit changed();
    }
    try {
        CardInfoResponseModel result = co_await StepFourApi(m_services).getListCards();
        if (!request.current())
            co_return;
        setCards(std::move(result.data.lstCard));
        m_cardsUnavailable = m_cards.isEmpty();
    } catch (const std::exception &error) {
        logFailure("loading the cards", &error);
        if (!request.current())
            co_return;
        if (untold(error))
            showFailure();
        m_cardsUnavailable = m_cards.isEmpty();
        emit changed();
        co_return;
    } catch (...) {
        logFailure("loading the cards", nullptr);
        if (!request.current())
            co_return;
        showFailure();
        m_cardsUnavailable = m_cards.isEmpty();
        emit changed();
        co_return;
    }
    // The first card is preselected only in a form that exists by now; a form that a later
    // load builds carries the lead's own card type.
    if (!m_fourPointTwoRequestModel)
        co_return;
    if (!m_cards.isEmpty())
        m_fourPointTwoRequestModel->cardRegister = m_cards.first().cardType;
    emit changed();
}

void EKycStepFourNotifier::getDAO()
{
    getDAOTask();
}

QCoro::Task<> EKycStepFourNotifier::getDAOTask()
{
    // A later lookup for a newer code supersedes this one: its answer is the one to show.
    RunningRequest request = m_requests.start(ReferralLookup, OnLeaving::KeepAnswer);
    m_daoError.clear();
    m_daoName.clear();
    emit changed();

    const QString code = m_daoNumber;
    if (code.size() >= 4 && code.size() <= 6) {
        try {
            const DAOResponseModel result = co_await StepFourApi(m_services).getDAO(code);
            if (!request.current()) {
                Log(QStringLiteral("step four: referral lookup superseded; ignored"));
                co_return;
            }
            m_daoName = result.data.name;
            if (m_daoName.isEmpty())
                m_daoError = daoNotFound;
        } catch (const std::exception &error) {
            logFailure("referral lookup", &error);
            if (request.current() && untold(error))
                showFailure();
            co_return;
        } catch (...) {
            logFailure("referral lookup", nullptr);
            if (request.current())
                showFailure();
            co_return;
        }
    }
    // Stored as typed, also when it was not looked up or not found.
    if (m_fourPointTwoRequestModel)
        m_fourPointTwoRequestModel->daoCode = m_daoNumber;
    emit changed();
}

void EKycStepFourNotifier::logEventEkycSuccess(const QString &accountNumber,
                                               const QString &transactionId)
{
    logEventEkycSuccessTask(accountNumber, transactionId);
}

QCoro::Task<> EKycStepFourNotifier::logEventEkycSuccessTask(QString accountNumber,
                                                            QString transactionId)
{
    // The success screen has no way back, and an answer after the module has closed finds no
    // holder; it is started while the screen is built, before its page is on top.
    RunningRequest request = m_requests.start(SuccessLead, OnLeaving::KeepAnswer);
    try {
        const LeadInfoResponseModel41 lead = co_await StepFourApi(m_services).getLeadInfo41();
        if (!request.current())
            co_return;
        m_services.events.registerEvents(
            QStringLiteral("REGISTER_eKYC_SUCCESS"),
            successPairs(lead.data.isEtb, accountNumber, transactionId));
    } catch (const std::exception &error) {
        logFailure("success event", &error);
    } catch (...) {
        logFailure("success event", nullptr);
    }
}

} // namespace ekyc
