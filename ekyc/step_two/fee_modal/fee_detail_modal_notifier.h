#pragma once

#include "ekyc/step_two/fee_modal/fee_detail_model.h"

#include <QList>
#include <QObject>
#include <QVariantList>

namespace ekyc {

struct Services;
class StateRegistry;

/// The rows of the fee-schedule sheet, set afresh each time the sheet opens.
class FeeDetailModalNotifier : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList lstFeeDetailModel READ lstFeeDetailModelForQml NOTIFY changed)
public:
    FeeDetailModalNotifier(const Services &services, StateRegistry &registry,
                           QObject *parent = nullptr);

    const QList<FeeDetailModel> &lstFeeDetailModel() const { return m_lstFeeDetailModel; }

    /// Replaces the rows with the four packages of the schedule.
    Q_INVOKABLE void initLstFeeDetailModel();
    /// Opens the sheet above the current screen; it closes with its own button.
    Q_INVOKABLE void showFeeDetailModal();

    static constexpr auto sheetUrl = "qrc:/EKyc/StepTwo/FeeModal/FeeDetailModal.qml";

signals:
    void changed();

private:
    QVariantList lstFeeDetailModelForQml() const;

    const Services &m_services;
    QList<FeeDetailModel> m_lstFeeDetailModel;
};

} // namespace ekyc
