#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace ekyc {

/// A backend answer as the transport received it, before any model is read from it.
struct ApiResponse
{
    int statusCode = 0;
    QByteArray body;
    QString text;
    QList<QPair<QByteArray, QByteArray>> headers;
};

} // namespace ekyc
