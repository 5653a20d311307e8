#include "ekyc/step_two/account_list/ekyc_account_rows.h"

namespace ekyc {

void EKycAccountRows::show(const QList<EKycAccountListModel> &offer, int length)
{
    // The notifier calls this after each of its changes; most change neither.
    if (length == m_length && offer.isSharedWith(m_offer) && offer.size() == m_offer.size())
        return;
    beginResetModel();
    m_offer = offer;
    m_length = length;
    m_rows.clear();
    m_longestNumber.clear();
    for (qsizetype i = 0; i < m_offer.size(); ++i) {
        const EKycAccountListModel &account = m_offer.at(i);
        if (account.accountLength != length)
            continue;
        m_rows.push_back(i);
        if (account.accountNumber.size() > m_longestNumber.size())
            m_longestNumber = account.accountNumber;
    }
    endResetModel();
    emit countChanged();
}

int EKycAccountRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant EKycAccountRows::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const EKycAccountListModel &account = m_offer.at(m_rows[size_t(index.row())]);
    switch (role) {
    case AccountNumberRole:
        return account.accountNumber;
    case FeeRole:
        return account.fee;
    case FeeOrigionalRole:
        return account.feeOrigional;
    case AccountLengthRole:
        return account.accountLength;
    default:
        return {};
    }
}

QHash<int, QByteArray> EKycAccountRows::roleNames() const
{
    return {{AccountNumberRole, "accountNumber"},
            {FeeRole, "fee"},
            {FeeOrigionalRole, "feeOrigional"},
            {AccountLengthRole, "accountLength"}};
}

QVariantMap EKycAccountRows::get(int row) const
{
    if (row < 0 || size_t(row) >= m_rows.size())
        return {};
    return m_offer.at(m_rows[size_t(row)]).toMap();
}

} // namespace ekyc
