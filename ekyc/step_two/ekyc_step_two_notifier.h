#pragma once

#include "ekyc/components/ekyc_drop_down_button_model.h"
#include "ekyc/platform/request_tracker.h"
#include "ekyc/step_two/account_list/ekyc_account_list_model.h"
#include "ekyc/step_two/account_list/ekyc_account_rows.h"
#include "ekyc/step_two/select_buttons/ekyc_step_two_select_button_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <optional>

namespace ekyc {

struct Services;
class StateRegistry;
struct SearchSpecialAccountResponseModel;

/// Account-number state: the way of choosing, the typed tail digits, the numbers a search offered
/// grouped by length, and the three backend operations that end the step.
class EKycStepTwoNotifier : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString lastStep READ lastStep NOTIFY changed)
    Q_PROPERTY(QString specialNumberType READ specialNumberType NOTIFY changed)
    Q_PROPERTY(QString tailNumber READ tailNumber NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QVariantList tailNumberTypes READ tailNumberTypesForQml NOTIFY changed)
    Q_PROPERTY(int selectedTailNumberType READ selectedTailNumberType NOTIFY changed)
    /// The table's rows: the offered numbers of the selected length.
    Q_PROPERTY(ekyc::EKycAccountRows *accountRows READ accountRows CONSTANT)
    Q_PROPERTY(bool isLoadingUnselectedAccount READ isLoadingUnselectedAccount NOTIFY changed)
    Q_PROPERTY(int selectedEKycStepTwoSelectButtonIndex READ selectedEKycStepTwoSelectButtonIndex
                   NOTIFY changed)
    Q_PROPERTY(QVariantList selectButtonModels READ selectButtonModelsForQml NOTIFY changed)
    Q_PROPERTY(QString selectingAccountNumber READ selectingAccountNumber NOTIFY changed)
public:
    static constexpr auto phoneNumberType = "SPECIAL_NUMBER_TYPE_PHONE_NUMBER";
    static constexpr auto tailNumberType = "SPECIAL_NUMBER_TYPE_TAIL_NUMBER";

    EKycStepTwoNotifier(const Services &services, StateRegistry &registry,
                        QObject *parent = nullptr);

    const QString &lastStep() const { return m_lastStep; }
    const QString &specialNumberType() const { return m_specialNumberType; }
    const QString &tailNumber() const { return m_tailNumber; }
    /// The main button's call is running (derived from the running requests).
    bool isLoading() const { return m_requests.isRunning(Search); }
    /// Set up by initTailNumberTypeDropDownButtonList; reading earlier is a programming error.
    const QList<EKycDropDownButtonModel> &tailNumberTypes() const;
    int selectedTailNumberType() const { return m_selectedTailNumberType; }
    const QList<EKycAccountListModel> &accountList() const { return m_accountList; }
    EKycAccountRows *accountRows() { return &m_accountRows; }
    bool isLoadingUnselectedAccount() const { return m_requests.isRunning(Unselect); }
    int selectedEKycStepTwoSelectButtonIndex() const
    {
        return m_selectedEKycStepTwoSelectButtonIndex;
    }
    const QList<EKycStepTwoSelectButtonModel> &selectButtonModels() const
    {
        return m_selectButtonModels;
    }
    /// The number a row's "Chọn" is booking; "" when no booking runs.
    QString selectingAccountNumber() const
    {
        return m_requests.isRunning(Select) ? m_selectingAccountNumber : QString();
    }

    Q_INVOKABLE void setLastStep(const QString &step);
    Q_INVOKABLE void setSpecialNumberType(const QString &type);
    /// Silent: the field shows what was typed already.
    Q_INVOKABLE void setTailNumber(const QString &text);
    Q_INVOKABLE void setSelectedTailNumberType(int id);
    Q_INVOKABLE void setSelectedEKycStepTwoSelectButtonIndex(int index);
    Q_INVOKABLE void setSelectingAccountNumber(const QString &accountNumber);

    /// The four length ranges of the drop-down, afresh. Silent.
    Q_INVOKABLE void initTailNumberTypeDropDownButtonList();
    /// The range id that fits `length` typed digits (0 for fewer than three).
    Q_INVOKABLE int tailNumberTypeForLength(int length) const;
    /// The length of the selected length button; 0 when there is none or it does not parse.
    Q_INVOKABLE int getCurrentSelectedAccountLength() const;
    /// Back to the phone-number way with nothing typed and no results.
    Q_INVOKABLE void clearSearchWhenSelectPhoneNumber();
    /// Everything but the last step and the ranges back to its initial value. Silent.
    void clearData();

    /// "#,##0" in en_US with the separators as blanks, then " VND"; a text that is not a
    /// decimal number is shown as it came.
    static QString priceText(const QString &amount);
    Q_INVOKABLE QString formatPrice(const QString &amount) const { return priceText(amount); }
    /// True unless the fee reads as a decimal zero (a fee that cannot be read is not free).
    static bool isPaidFee(const QString &fee);

    /// The main button: books the phone number or searches. Starts the task without waiting.
    Q_INVOKABLE void searchSpecialAccount();
    QCoro::Task<> searchSpecialAccountTask();
    /// A row's "Chọn": books that number (the row's map form).
    Q_INVOKABLE void selectSpecialAccount(const QVariantMap &model);
    QCoro::Task<> selectSpecialAccountTask(EKycAccountListModel model);
    /// Declines a special number; the backend assigns an ordinary one.
    Q_INVOKABLE void uselectedSpecialAccount();
    QCoro::Task<> uselectedSpecialAccountTask();
    /// Clears the step and pushes the screen that follows it, by the last completed step.
    Q_INVOKABLE void navigateStep();

signals:
    void changed();

private:
    QVariantList tailNumberTypesForQml() const;
    QVariantList selectButtonModelsForQml() const;

    QCoro::Task<> choosePhoneNumber(const RunningRequest &request);
    QCoro::Task<> searchByTail(const RunningRequest &request);
    /// Tells the customer a call got no readable answer.
    void showFailure();
    /// True (and logged) when the answer came after the customer left the step-two screen.
    static bool ignoredAfterLeaving(const RunningRequest &request);
    void showResults(const SearchSpecialAccountResponseModel &result);
    void clearResults();
    /// The table's rows follow the offer and the selected length.
    void showAccountRows();

    enum Request
    {
        Search,
        Select,
        Unselect
    };

    const Services &m_services;
    StateRegistry &m_registry;
    RequestTracker m_requests;

    QString m_lastStep;
    QString m_specialNumberType = QString::fromLatin1(phoneNumberType);
    QString m_tailNumber;
    std::optional<QList<EKycDropDownButtonModel>> m_tailNumberTypes;
    int m_selectedTailNumberType = 0;
    QList<EKycAccountListModel> m_accountList;
    EKycAccountRows m_accountRows;
    int m_selectedEKycStepTwoSelectButtonIndex = 0;
    QList<EKycStepTwoSelectButtonModel> m_selectButtonModels;
    QString m_selectingAccountNumber;
};

} // namespace ekyc
