#pragma once

#include "ekyc/apis/models/request/four_point_one_request_model.h"
#include "ekyc/apis/models/request/four_point_two_request_model.h"
#include "ekyc/apis/models/response/card_info_response_model.h"
#include "ekyc/apis/models/response/lead_info_response_model.h"
#include "ekyc/apis/models/response/lead_info_response_model_41.h"
#include "ekyc/apis/models/response/province_response_model.h"
#include "ekyc/components/ekyc_drop_down_button_model.h"
#include "ekyc/platform/request_tracker.h"
#include "ekyc/step_four/components/checked_buttons/ekyc_checked_button_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

namespace ekyc {

class Clock;
struct Services;
class StateRegistry;

/// Step-four state for all of its screens: the additional information of 4.1, the services,
/// card and delivery choices of 4.2, the lead data and lists that pre-fill them, their
/// validation messages, the two submissions, the final OTP request and the success event.
///
/// The screens write the forms' fields directly (setFourPointOneField, setFourPointTwoField,
/// setLeadInfo41Field, all silent) and read them back as maps; the notifier reads the forms when
/// it validates and submits.
class EKycStepFourNotifier : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool errorGender READ errorGender NOTIFY changed)
    Q_PROPERTY(int receiveCardAt READ receiveCardAt NOTIFY changed)
    Q_PROPERTY(bool isReceiveAtCurrentAddressProvinceError READ
                   isReceiveAtCurrentAddressProvinceError NOTIFY changed)
    Q_PROPERTY(bool isReceiveAtCurrentAddressDistrictError READ
                   isReceiveAtCurrentAddressDistrictError NOTIFY changed)
    Q_PROPERTY(bool isReceiveAtCurrentAddressWardError READ isReceiveAtCurrentAddressWardError
                   NOTIFY changed)
    Q_PROPERTY(bool isReceiveAtCurrentAddressAddressError READ isReceiveAtCurrentAddressAddressError
                   NOTIFY changed)
    Q_PROPERTY(bool residentalFourPointOneAddressError READ residentalFourPointOneAddressError
                   NOTIFY changed)
    Q_PROPERTY(bool currentFourPointOneCityError READ currentFourPointOneCityError NOTIFY changed)
    Q_PROPERTY(
        bool currentFourPointOneDistrictError READ currentFourPointOneDistrictError NOTIFY changed)
    Q_PROPERTY(bool currentFourPointOneWardError READ currentFourPointOneWardError NOTIFY changed)
    Q_PROPERTY(
        bool currentFourPointOneAddressError READ currentFourPointOneAddressError NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool usePermantAddressAsCurrentAddress READ usePermantAddressAsCurrentAddress NOTIFY
                   changed)
    Q_PROPERTY(int selectedUsesIndex READ selectedUsesIndex NOTIFY changed)
    Q_PROPERTY(
        QVariantMap fourPointOneRequestModel READ fourPointOneRequestModelForQml NOTIFY changed)
    Q_PROPERTY(
        QVariantMap fourPointTwoRequestModel READ fourPointTwoRequestModelForQml NOTIFY changed)
    Q_PROPERTY(bool isLeadInfo42Loaded READ isLeadInfo42Loaded NOTIFY changed)
    Q_PROPERTY(bool isLeadInfo41Loaded READ isLeadInfo41Loaded NOTIFY changed)
    Q_PROPERTY(QVariantMap leadInfoResponseModel READ leadInfoResponseModelForQml NOTIFY changed)
    Q_PROPERTY(QVariantList provinceInfos READ provinceInfosForQml NOTIFY changed)
    Q_PROPERTY(
        QVariantMap leadInfoResponseModel41 READ leadInfoResponseModel41ForQml NOTIFY changed)
    Q_PROPERTY(
        QVariantList provinceInfosHasBrannch READ provinceInfosHasBrannchForQml NOTIFY changed)
    Q_PROPERTY(
        bool shouldEnableUserNameRegisterOrin READ shouldEnableUserNameRegisterOrin NOTIFY changed)
    Q_PROPERTY(QString errEmail READ errEmail NOTIFY changed)
    Q_PROPERTY(QString errUserName READ errUserName NOTIFY changed)
    Q_PROPERTY(QString errCardRegister READ errCardRegister NOTIFY changed)
    Q_PROPERTY(int openVirtualCard READ openVirtualCard NOTIFY changed)
    Q_PROPERTY(QString errorVirtualCard READ errorVirtualCard NOTIFY changed)
    Q_PROPERTY(QString errAnswerQuestion READ errAnswerQuestion NOTIFY changed)
    Q_PROPERTY(bool errorReceiveCardBrannchCode READ errorReceiveCardBrannchCode NOTIFY changed)
    Q_PROPERTY(int openPrimeCard READ openPrimeCard NOTIFY changed)
    Q_PROPERTY(QVariantList cards READ cardsForQml NOTIFY changed)
    Q_PROPERTY(QString daoName READ daoName NOTIFY changed)
    Q_PROPERTY(QString daoNumber READ daoNumber NOTIFY changed)
    Q_PROPERTY(QString daoError READ daoError NOTIFY changed)
    Q_PROPERTY(bool isLoadingRegisterOTP READ isLoadingRegisterOTP NOTIFY changed)
    /// A load of lead data 4.1 or 4.2 is in flight; when it ends without the loaded flag, the
    /// screen leaves its loading state so the customer can try again or go back.
    Q_PROPERTY(bool isLoadingLeadInfo41 READ isLoadingLeadInfo41 NOTIFY changed)
    Q_PROPERTY(bool isLoadingLeadInfo42 READ isLoadingLeadInfo42 NOTIFY changed)
    /// The 4.1 screen's fixed choices: gender, the US-person answer, the purposes of the account.
    Q_PROPERTY(QVariantList genderButtons READ genderButtonsForQml NOTIFY changed)
    Q_PROPERTY(QVariantList usCitizenButtons READ usCitizenButtonsForQml NOTIFY changed)
    Q_PROPERTY(QVariantList usesItems READ usesItemsForQml NOTIFY changed)
    /// The 4.2 screen's fixed choices: the card question, the delivery place, the security
    /// questions; and the offered cards as the card controls show them.
    Q_PROPERTY(QVariantList cardQuestionButtons READ cardQuestionButtonsForQml NOTIFY changed)
    Q_PROPERTY(QVariantList deliveryButtons READ deliveryButtonsForQml NOTIFY changed)
    Q_PROPERTY(QVariantList securityQuestions READ securityQuestionsForQml NOTIFY changed)
    Q_PROPERTY(QVariantList cardModels READ cardModelsForQml NOTIFY changed)
    /// The latest card-list load ended without a card (it failed, or none is offered): the card
    /// area says so and offers to load it again instead of waiting on.
    Q_PROPERTY(bool cardsUnavailable READ cardsUnavailable NOTIFY changed)
public:
    /// Purposes of the account, by `selectedUsesIndex`.
    static constexpr const char *usesCodes[] = {"OTHER", "SALARY", "NATIONAL_PAYMENT",
                                                "INTERNATIONAL_PAYMENT", "CASH_FLOW"};
    /// The digital channel's own staff code: such a lead's introducer is the referral code.
    static constexpr auto digitalStaffCode = "19655";
    static constexpr auto cardChoiceDialogKey = "alert_dialog_choose_card";
    /// The referral lookup starts this long after the field last lost the focus.
    static constexpr int referralDebounceMs = 700;

    EKycStepFourNotifier(const Services &services, StateRegistry &registry,
                         QObject *parent = nullptr);

    bool errorGender() const { return m_errorGender; }
    int receiveCardAt() const { return m_receiveCardAt; }
    bool isReceiveAtCurrentAddressProvinceError() const
    {
        return m_isReceiveAtCurrentAddressProvinceError;
    }
    bool isReceiveAtCurrentAddressDistrictError() const
    {
        return m_isReceiveAtCurrentAddressDistrictError;
    }
    bool isReceiveAtCurrentAddressWardError() const { return m_isReceiveAtCurrentAddressWardError; }
    bool isReceiveAtCurrentAddressAddressError() const
    {
        return m_isReceiveAtCurrentAddressAddressError;
    }
    bool residentalFourPointOneAddressError() const { return m_residentalFourPointOneAddressError; }
    bool currentFourPointOneCityError() const { return m_currentFourPointOneCityError; }
    bool currentFourPointOneDistrictError() const { return m_currentFourPointOneDistrictError; }
    bool currentFourPointOneWardError() const { return m_currentFourPointOneWardError; }
    bool currentFourPointOneAddressError() const { return m_currentFourPointOneAddressError; }
    /// A 4.1 or 4.2 submission is running (derived from the running requests, as the other
    /// busy flags are).
    bool isLoading() const
    {
        return m_requests.isRunning(SubmitFourPointOne) || m_requests.isRunning(SubmitFourPointTwo);
    }
    bool usePermantAddressAsCurrentAddress() const { return m_usePermantAddressAsCurrentAddress; }
    int selectedUsesIndex() const { return m_selectedUsesIndex; }
    /// Empty until the first load of its step has built it.
    const std::optional<FourPointOneRequestModel> &fourPointOneRequestModel() const
    {
        return m_fourPointOneRequestModel;
    }
    const std::optional<FourPointTwoRequestModel> &fourPointTwoRequestModel() const
    {
        return m_fourPointTwoRequestModel;
    }
    bool isLeadInfo42Loaded() const { return m_isLeadInfo42Loaded; }
    bool isLeadInfo41Loaded() const { return m_isLeadInfo41Loaded; }
    const std::optional<LeadInfoResponseModel> &leadInfoResponseModel() const
    {
        return m_leadInfoResponseModel;
    }
    const QList<ProvinceInfos> &provinceInfos() const { return m_provinceInfos; }
    const std::optional<LeadInfoResponseModel41> &leadInfoResponseModel41() const
    {
        return m_leadInfoResponseModel41;
    }
    const QList<ProvinceInfos> &provinceInfosHasBrannch() const
    {
        return m_provinceInfosHasBrannch;
    }
    bool shouldEnableUserNameRegisterOrin() const { return m_shouldEnableUserNameRegisterOrin; }
    const QString &errEmail() const { return m_errEmail; }
    const QString &errUserName() const { return m_errUserName; }
    const QString &errCardRegister() const { return m_errCardRegister; }
    int openVirtualCard() const { return m_openVirtualCard; }
    const QString &errorVirtualCard() const { return m_errorVirtualCard; }
    const QString &errAnswerQuestion() const { return m_errAnswerQuestion; }
    bool errorReceiveCardBrannchCode() const { return m_errorReceiveCardBrannchCode; }
    int openPrimeCard() const { return m_openPrimeCard; }
    const QList<EKycCard> &cards() const { return m_cards; }
    bool cardsUnavailable() const { return m_cardsUnavailable; }
    const QString &daoName() const { return m_daoName; }
    const QString &daoNumber() const { return m_daoNumber; }
    const QString &daoError() const { return m_daoError; }
    bool isLoadingRegisterOTP() const { return m_requests.isRunning(RegisterOtp); }
    bool isLoadingLeadInfo41() const { return m_requests.isRunning(LeadInfo41); }
    bool isLoadingLeadInfo42() const { return m_requests.isRunning(LeadInfo42); }
    static QList<EKycCheckedButtonModel> genderButtons();
    static QList<EKycCheckedButtonModel> usCitizenButtons();
    /// The purposes in `selectedUsesIndex` order, each with its code as value.
    static QList<EKycDropDownButtonModel> usesItems();
    static QList<EKycCheckedButtonModel> cardQuestionButtons();
    static QList<EKycCheckedButtonModel> deliveryButtons();
    /// "SQM" and "SQS", in the drop-down's order.
    static QList<EKycDropDownButtonModel> securityQuestions();

    Q_INVOKABLE void setReceiveCardAt(int place);
    Q_INVOKABLE void setOpenPrimeCard(int answer);
    Q_INVOKABLE void setOpenVirtualCard(int answer);
    Q_INVOKABLE void setSelectedUsesIndex(int index);
    Q_INVOKABLE void setUsePermantAddressAsCurrentAddress(bool flag);
    Q_INVOKABLE void setShouldEnableUserNameRegisterOrin(bool flag);
    Q_INVOKABLE void setCurrentFourPointOneAddressError(bool flag);
    Q_INVOKABLE void setResidentalFourPointOneAddressError(bool flag);
    Q_INVOKABLE void setIsReceiveAtCurrentAddressAddressError(bool flag);

    // Each clears its message or flag and notifies.
    Q_INVOKABLE void setErrEmail();
    Q_INVOKABLE void setErrCardRegister();
    Q_INVOKABLE void setErrorVirtualCard();
    Q_INVOKABLE void setErrorGender();
    Q_INVOKABLE void setErrorReceiveCardBrannchCode();
    Q_INVOKABLE void setIsReceiveAtCurrentAddressProvinceError();
    Q_INVOKABLE void setIsReceiveAtCurrentAddressDistrictError();
    Q_INVOKABLE void setIsReceiveAtCurrentAddressWardError();
    Q_INVOKABLE void setCurrentFourPointOneCityError();
    Q_INVOKABLE void setCurrentFourPointOneDistrictError();
    Q_INVOKABLE void setCurrentFourPointOneWardError();

    /// Silent: the field shows what was typed already.
    Q_INVOKABLE void setDaoNumber(const QString &code);

    /// A screen's edit of one form field, by its wire key; silent. False (and logged) when there
    /// is no such form yet, no such key, or the value is of another kind.
    Q_INVOKABLE bool setFourPointOneField(const QString &key, const QVariant &value);
    Q_INVOKABLE bool setFourPointTwoField(const QString &key, const QVariant &value);
    /// The 4.1 screen keeps the chosen permanent-address codes and street detail in the lead data.
    Q_INVOKABLE bool setLeadInfo41Field(const QString &key, const QVariant &value);
    /// A pick in a 4.1 address chooser, silent like the field edits: `address` is "residential"
    /// or "current", `level` "Province", "District" or "Ward". The code goes into the form and
    /// the lead data, the name into the form. A different province clears the district and ward
    /// stored under it, a different district the ward, so the form never sends a district or
    /// ward of another province than the one shown.
    Q_INVOKABLE void setFourPointOneAddressPick(const QString &address, const QString &level,
                                                const QString &code, const QString &name);

    /// Loads lead data 4.1 and both province lists, and builds the 4.1 form.
    Q_INVOKABLE void loadLeadInfo41();
    QCoro::Task<> loadLeadInfo41Task();
    /// Flips the check box and copies it into the form's `isUseCurAddress`.
    Q_INVOKABLE void checkUsePermantAddressAsCurrentAddress();
    /// Gender and the address codes; only a missing gender raises a flag.
    Q_INVOKABLE bool validateFourPointOne();
    /// The 4.1 "Tiếp tục": validates, submits, and opens step 4.2.
    Q_INVOKABLE void submitFourPointOne();
    QCoro::Task<> submitFourPointOneTask();

    /// A pick in the 4.2 delivery-address chooser, silent: `level` is "Province", "District" or
    /// "Ward". A different province clears the district and ward stored under it, a different
    /// district the ward, so the form never sends a district or ward of another province than
    /// the one shown.
    Q_INVOKABLE void setFourPointTwoDeliveryPick(const QString &level, const QString &code,
                                                 const QString &name);
    /// The backend's base URL: card pictures are fetched from it, the tutorial is served there.
    Q_INVOKABLE QString baseUrl() const;
    /// The fee line of 4.2 for the lead's amount and currency.
    Q_INVOKABLE static QString formatFee(const QString &amount, const QString &currency);
    /// The 4.2 screen's referral-lookup debouncer, owned by `screen` and gone with it.
    Q_INVOKABLE QObject *createReferralDebouncer(QObject *screen);
    /// Debouncers created from now on run on `clock` (tests); null restores the module's clock.
    void setDebounceClock(Clock *clock) { m_debounceClock = clock; }

    /// Loads lead data 4.2 and both province lists, and builds the 4.2 form.
    Q_INVOKABLE void loadLeadInfo42();
    QCoro::Task<> loadLeadInfo42Task();
    /// Loads the offered cards; preselects the first in a 4.2 form that exists by then.
    Q_INVOKABLE void getListCards();
    QCoro::Task<> getListCardsTask();
    Q_INVOKABLE void validateEmail();
    /// Lower-case addresses only: a capital letter makes an address invalid.
    Q_INVOKABLE static bool isEmailValid(const QString &text);
    Q_INVOKABLE bool validateUsernameORIN();
    /// Looks up a referral code of 4 to 6 characters and stores the code in the 4.2 form.
    Q_INVOKABLE void getDAO();
    QCoro::Task<> getDAOTask();
    /// Checks the 4.2 form; may open the card-choice dialog (not awaited).
    Q_INVOKABLE bool validateFourPointTwo();
    /// The 4.2 "Tiếp tục": validates, submits, and opens the terms confirmation.
    Q_INVOKABLE void submitFourPointTwo();
    QCoro::Task<> submitFourPointTwoTask();

    /// "Xác nhận" of the terms: asks for the final OTP and opens the OTP screen in its
    /// step-four mode.
    Q_INVOKABLE void registerOTPFinalStep();
    QCoro::Task<> registerOTPFinalStepTask();
    /// The success screen's event, with the opened account number and its transaction id.
    Q_INVOKABLE void logEventEkycSuccess(const QString &accountNumber,
                                         const QString &transactionId);
    QCoro::Task<> logEventEkycSuccessTask(QString accountNumber, QString transactionId);

    /// The customer's contract page: the access token in the query names his lead to the
    /// backend, so the address is handed to the web view only and never written to the log.
    Q_INVOKABLE QString contractUrl() const;
    /// Opens one of the bank's published terms ("paymentAccount", "debitCard", "ebanking")
    /// outside the module; a toast when no application on the device can open it.
    Q_INVOKABLE void openTermsDocument(const QString &document);

signals:
    void changed();

private:
    QVariantMap fourPointOneRequestModelForQml() const;
    QVariantMap fourPointTwoRequestModelForQml() const;
    QVariantMap leadInfoResponseModelForQml() const;
    QVariantMap leadInfoResponseModel41ForQml() const;
    const QVariantList &provinceInfosForQml() const { return m_provinceInfosForQml; }
    const QVariantList &provinceInfosHasBrannchForQml() const
    {
        return m_provinceInfosHasBrannchForQml;
    }
    const QVariantList &cardsForQml() const { return m_cardsForQml; }
    static QVariantList genderButtonsForQml();
    static QVariantList usCitizenButtonsForQml();
    static QVariantList usesItemsForQml();
    static QVariantList cardQuestionButtonsForQml();
    static QVariantList deliveryButtonsForQml();
    static QVariantList securityQuestionsForQml();
    const QVariantList &cardModelsForQml() const { return m_cardModelsForQml; }

    /// Both province lists, the one without branch filter first; fails like the API does.
    QCoro::Task<> loadProvinces();
    void setCards(QList<EKycCard> cards);
    void applyLeadInfo42(const LeadInfoResponseModel &lead);
    QCoro::Task<> showCardChoiceDialog();
    /// Tells the customer a call failed in a way nothing has shown them yet.
    void showFailure();
    /// True (and logged) when the answer came after the customer left the screen it was for.
    static bool ignoredAfterLeaving(const RunningRequest &request, const char *what);

    enum Request
    {
        SubmitFourPointOne,
        SubmitFourPointTwo,
        RegisterOtp,
        LeadInfo41,
        LeadInfo42,
        Cards,
        ReferralLookup,
        SuccessLead
    };

    const Services &m_services;
    StateRegistry &m_registry;
    RequestTracker m_requests;

    bool m_errorGender = false;
    int m_receiveCardAt = 0;
    bool m_isReceiveAtCurrentAddressProvinceError = false;
    bool m_isReceiveAtCurrentAddressDistrictError = false;
    bool m_isReceiveAtCurrentAddressWardError = false;
    bool m_isReceiveAtCurrentAddressAddressError = false;
    bool m_residentalFourPointOneAddressError = false;
    bool m_currentFourPointOneCityError = false;
    bool m_currentFourPointOneDistrictError = false;
    bool m_currentFourPointOneWardError = false;
    bool m_currentFourPointOneAddressError = false;
    bool m_usePermantAddressAsCurrentAddress = true;
    int m_selectedUsesIndex = 0;
    std::optional<FourPointOneRequestModel> m_fourPointOneRequestModel;
    std::optional<FourPointTwoRequestModel> m_fourPointTwoRequestModel;
    bool m_isLeadInfo42Loaded = false;
    bool m_isLeadInfo41Loaded = false;
    std::optional<LeadInfoResponseModel> m_leadInfoResponseModel;
    QList<ProvinceInfos> m_provinceInfos;
    std::optional<LeadInfoResponseModel41> m_leadInfoResponseModel41;
    QList<ProvinceInfos> m_provinceInfosHasBrannch;
    bool m_shouldEnableUserNameRegisterOrin = true;
    QString m_errEmail;
    QString m_errUserName;
    QString m_errCardRegister;
    int m_openVirtualCard = -1;
    QString m_errorVirtualCard;
    QString m_errAnswerQuestion;
    bool m_errorReceiveCardBrannchCode = false;
    int m_openPrimeCard = -1;
    QList<EKycCard> m_cards;
    bool m_cardsUnavailable = false;
    QString m_daoName;
    QString m_daoNumber;
    QString m_daoError;

    // The lists as QML reads them, converted once per load rather than on every rebuild.
    QVariantList m_provinceInfosForQml;
    QVariantList m_provinceInfosHasBrannchForQml;
    QVariantList m_cardsForQml;
    QVariantList m_cardModelsForQml;
    Clock *m_debounceClock = nullptr;
    /// Counts referral lookups, so only the latest one's answer is shown.
};

} // namespace ekyc
