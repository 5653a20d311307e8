#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace ekyc {

/// Opens the searchable list over the screen through the module's navigator and reports the
/// entry the customer tapped. Leaving the list by its back arrow reports nothing; while a list
/// is open, further requests are ignored, and an answer for a chooser that is gone goes nowhere.
class EKycSearchableListPicker : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)
public:
    static constexpr auto screenName = "EKycSearchableList";

    using QObject::QObject;

    bool isOpen() const { return m_isOpen; }

    /// Shows `items` (EKycSearchableListModel maps) in a new list page.
    Q_INVOKABLE void open(const QVariantList &items);

signals:
    void chosen(const QVariantMap &item);
    void isOpenChanged();

private:
    QCoro::Task<> openTask(QVariantList items);

    bool m_isOpen = false;
};

} // namespace ekyc
