#pragma once

#include "ekyc/step_two/account_list/ekyc_account_list_model.h"

#include <QAbstractListModel>
#include <QList>

#include <vector>

namespace ekyc {

/// The rows of the account table: the offered numbers of the length shown, in offer order. A list
/// view reads them row by row, so only the rows on screen are ever made, however long the offer.
class EKycAccountRows : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    /// How many numbers the offer holds over all lengths: the table shows while there are any.
    Q_PROPERTY(int total READ total NOTIFY countChanged)
    /// The longest number among the rows, which sets the width of the number column.
    Q_PROPERTY(QString longestNumber READ longestNumber NOTIFY countChanged)
public:
    enum Role
    {
        AccountNumberRole = Qt::UserRole + 1,
        FeeRole,
        FeeOrigionalRole,
        AccountLengthRole
    };

    using QAbstractListModel::QAbstractListModel;

    /// Shows the numbers of `offer` that have `length` digits. One pass over the offer, and none
    /// when neither the offer nor the length changed since the last call.
    void show(const QList<EKycAccountListModel> &offer, int length);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int total() const { return int(m_offer.size()); }
    const QString &longestNumber() const { return m_longestNumber; }
    /// The row's number in the map form the notifier books it from; empty outside the rows.
    Q_INVOKABLE QVariantMap get(int row) const;

signals:
    void countChanged();

private:
    QList<EKycAccountListModel> m_offer;
    int m_length = -1;
    /// Positions in the offer of the rows shown.
    std::vector<qsizetype> m_rows;
    QString m_longestNumber;
};

} // namespace ekyc
