#include "ekyc/helpers/toast_helper.h"

#include "ekyc/helpers/app_config.h"
#include "ekyc/helpers/app_func.h"
#include "ekyc/helpers/log.h"
#include "ekyc/platform/navigator.h"

#include <QPointer>

namespace ekyc {

ToastHelper::ToastHelper(AppConfig &config, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_clock(clock)
{}

void ToastHelper::show(const QString &message, bool error)
{
    if (!m_config.hasBuildContext()) {
        // Before the module's frame exists there is nowhere to draw; the message still reaches
        // the log so it is not lost.
        Log(QStringLiteral("Toast before start-up: ") + message);
        return;
    }
    isShowing = true;
    Navigator &navigator = m_config.getBuildContext();
    // One flag for all toasts: when a second toast opens before the first timer ends, that timer
    // closes the top sheet (the second toast) and the first stays until it is dismissed. Only a
    // toast: a dialog opened above it meanwhile waits for its own buttons.
    AppFunc::setTimeout(
        m_clock,
        [this, &navigator] {
            if (isShowing) {
                isShowing = false;
                navigator.closeTopPopupOf(QUrl(QString::fromLatin1(toastComponent)));
            }
        },
        displayMs);
    const QVariantMap properties{{QStringLiteral("message"), message},
                                 {QStringLiteral("error"), error}};
    [](QPointer<ToastHelper> self, Navigator &nav, QVariantMap sheet) -> QCoro::Task<> {
        co_await nav.showPopup(QUrl(QString::fromLatin1(toastComponent)), std::move(sheet));
        if (self)
            self->isShowing = false;
    }(this, navigator, properties);
}

} // namespace ekyc
