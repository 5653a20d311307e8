#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

namespace ekyc {

class Navigator;

/// A modal alert: identified by its key, closed only by one of its buttons.
struct AlertDialog
{
    QString key;
    QString title;
    /// Paragraphs may carry simple rich text (<b>…</b>).
    QStringList paragraphs;
    /// Button labels, left to right; the last one is drawn as the primary action.
    QStringList buttons;
};

/// Opens the module's alert dialogs above the current screen.
class DialogService
{
public:
    explicit DialogService(Navigator &navigator)
        : m_navigator(navigator)
    {}
    virtual ~DialogService() = default;

    /// Completes with the index of the pressed button.
    virtual QCoro::Task<int> alert(AlertDialog dialog);

private:
    Navigator &m_navigator;
};

} // namespace ekyc
