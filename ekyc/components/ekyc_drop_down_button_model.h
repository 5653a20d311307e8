#pragma once

#include <QMetaType>
#include <QString>

namespace ekyc {

/// One entry of a drop-down chooser: its id, the text shown and the code it stands for.
struct EKycDropDownButtonModel
{
    Q_GADGET
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString value MEMBER value)

public:
    int id = 0;
    QString label;
    QString value;

    friend bool operator==(const EKycDropDownButtonModel &,
                           const EKycDropDownButtonModel &) = default;
};

} // namespace ekyc

Q_DECLARE_METATYPE(ekyc::EKycDropDownButtonModel)
