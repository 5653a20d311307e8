#pragma once

#include "ekyc/apis/api_response.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringView>

#include <QCoro/QCoroTask>

#include <optional>

namespace ekyc {

struct Services;

/// The module's only HTTP client: base URL by environment, header sets, request and response
/// logging with masked secrets, and the generic error toasts.
///
/// Holds nothing but the services reference, so API objects create one per call; the returned
/// tasks do not depend on the ApiHelper outliving them. Every operation fails with ApiError
/// (network failure, time-out, unreadable answer, unreadable file); callers must catch it.
class ApiHelper
{
public:
    using HeaderSet = QList<QPair<QByteArray, QByteArray>>;

    static constexpr QStringView genericError = u"Đã có lỗi xảy ra vui lòng thử lại sau";
    static constexpr auto livenessPath = "user-api/lead-auth/private/api/pid/liveness";

    explicit ApiHelper(const Services &services)
        : m_services(services)
    {}

    QString getUrl() const { return baseUrl(m_services); }
    QString getJWT() const { return token(m_services); }
    HeaderSet getHeader() const { return headerSet(m_services, "application/json"); }
    HeaderSet getHeaderFileUPload() const { return headerSet(m_services, "multipart/form-data"); }

    QCoro::Task<ApiResponse> get(QString path)
    {
        return sendGet(m_services, std::move(path), true);
    }
    QCoro::Task<ApiResponse> getNoLog(QString path)
    {
        return sendGet(m_services, std::move(path), false);
    }
    QCoro::Task<ApiResponse> post(QString path, std::optional<QString> body = std::nullopt)
    {
        return sendPost(m_services, std::move(path), std::move(body));
    }
    /// Sends the image file as part "file" named `<fileName>.jpeg`, typed file/jpeg.
    QCoro::Task<ApiResponse> upload(QString path, QString filePath, QString fileName)
    {
        return sendFile(m_services, std::move(path), std::move(filePath),
                        fileName + QStringLiteral(".jpeg"), "jpeg");
    }
    /// Sends the liveness video file as part "file" named "liveness.mp4", typed file/mp4.
    QCoro::Task<ApiResponse> uploadVideo(QString filePath)
    {
        return sendFile(m_services, QString::fromLatin1(livenessPath), std::move(filePath),
                        QStringLiteral("liveness.mp4"), "mp4");
    }

private:
    static QString baseUrl(const Services &services);
    static QString token(const Services &services);
    static HeaderSet headerSet(const Services &services, const char *contentType);

    // Coroutines take the long-lived services by reference and everything else by value, so they
    // keep running correctly after the ApiHelper that started them is gone.
    static QCoro::Task<ApiResponse> sendGet(const Services &services, QString path, bool logBody);
    static QCoro::Task<ApiResponse> sendPost(const Services &services, QString path,
                                             std::optional<QString> body);
    static QCoro::Task<ApiResponse> sendFile(const Services &services, QString path,
                                             QString filePath, QString partFileName,
                                             QByteArray partSubtype);

    const Services &m_services;
};

} // namespace ekyc
