#pragma once

#include <QObject>

namespace ekyc {

/// The module-wide loading layer; the root page draws it while it is shown.
class LoadingOverlay : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)
public:
    using QObject::QObject;

    Q_INVOKABLE void show() { setVisible(true); }
    Q_INVOKABLE void hide() { setVisible(false); }
    bool isVisible() const { return m_visible; }

signals:
    void visibleChanged();

private:
    void setVisible(bool visible)
    {
        if (m_visible == visible)
            return;
        m_visible = visible;
        emit visibleChanged();
    }

    bool m_visible = false;
};

} // namespace ekyc
