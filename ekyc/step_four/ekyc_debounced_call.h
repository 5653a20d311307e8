#pragma once

#include "ekyc/utils/debouncer.h"

#include <QObject>

namespace ekyc {

/// A screen's debouncer as QML holds it: `run()` starts the interval afresh and `due` is emitted
/// once it has passed without another run. Gone with the screen that owns it, so a lookup
/// still pending when the customer leaves never starts.
class EKycDebouncedCall : public QObject
{
    Q_OBJECT
public:
    EKycDebouncedCall(int milliseconds, Clock &clock, QObject *parent = nullptr)
        : QObject(parent)
        , m_debouncer(milliseconds, clock)
    {}

    Q_INVOKABLE void run()
    {
        m_debouncer.run([this] { emit due(); });
    }

signals:
    void due();

private:
    Debouncer m_debouncer;
};

} // namespace ekyc
