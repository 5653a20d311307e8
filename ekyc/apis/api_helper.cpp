#include "ekyc/apis/api_helper.h"

#include "ekyc/apis/api_error.h"
#include "ekyc/apis/json_reader.h"
#include "ekyc/apis/log_masking.h"
#include "ekyc/apis/models/response/base_response_model.h"
#include "ekyc/helpers/app_config.h"
#include "ekyc/helpers/app_data.h"
#include "ekyc/helpers/log.h"
#include "ekyc/helpers/toast_helper.h"
#include "ekyc/platform/build_settings.h"
#include "ekyc/platform/platform.h"
#include "ekyc/platform/services.h"

#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <QCoro/QCoroNetworkReply>

#include <memory>

namespace ekyc {
namespace {

struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};
// Replies are released with deleteLater: the coroutine is resumed from the reply's own signal.
using ReplyPtr = std::unique_ptr<QNetworkReply, DeleteLater>;

QNetworkRequest makeRequest(const Services &services, const QString &url,
                            const ApiHelper::HeaderSet &headers)
{
    QUrl target(url);
    // Qt's HTTP layer normalises the request path and so folds a leading "//" into "/"; with
    // "/." in front the normalised path is the "//" the backend's OTP paths are defined with.
    if (target.path(QUrl::FullyEncoded).startsWith(u"//"))
        target.setPath(QStringLiteral("/.") + target.path(QUrl::FullyEncoded), QUrl::TolerantMode);
    QNetworkRequest request(target);
    // Raw headers go on the wire in the order they are set, which is the order of the set.
    for (const auto &[name, value] : headers) {
        // A null value would drop the header; an empty one ("" partner code) must still be sent.
        request.setRawHeader(name, value.isNull() ? QByteArray("", 0) : value);
    }
    // Without a transfer time-out a backend that accepts and never answers leaves the caller's
    // spinner turning forever; Qt's standard 30 s applies unless the manager has its own.
    const int managerTimeout = services.network.transferTimeout();
    request.setTransferTimeout(
        managerTimeout > 0 ? managerTimeout : QNetworkRequest::DefaultTransferTimeoutConstant);
    return request;
}

/// Waits for the whole answer; fails when no HTTP answer arrived (refused, TLS, time-out, reset).
QCoro::Task<ApiResponse> awaitResponse(QNetworkReply *reply, QString url)
{
    co_await reply;
    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Codes below 200 are connection and proxy failures; the others come with an HTTP status
    // (404, 500, ...) and are answers the callers judge themselves.
    const bool transportFailure =
        error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
    if (transportFailure || !status.isValid()) {
        // Nothing else aborts our replies, so a cancelled one is the transfer time-out.
        if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
            throw ApiError(QStringLiteral("request to %1 timed out").arg(url));
        throw ApiError(QStringLiteral("request to %1 failed: %2").arg(url, reply->errorString()));
    }
    ApiResponse response;
    response.statusCode = status.toInt();
    response.body = reply->readAll();
    response.text = QString::fromUtf8(response.body);
    response.headers = reply->rawHeaderPairs();
    co_return response;
}

BaseResponseModel readEnvelope(const ApiResponse &response)
{
    return BaseResponseModel::fromJson(JsonReader::parseObject(response.body));
}

} // namespace

QString ApiHelper::baseUrl(const Services &services)
{
    const QString env = services.config.env().value_or(QString());
    if (env == u"dev")
        return services.settings.baseUrlDev;
    if (env == u"pilot")
        return services.settings.baseUrlPilot;
    return services.settings.baseUrlProd;
}

QString ApiHelper::token(const Services &services)
{
    return services.data.getValue().value_or(QString());
}

ApiHelper::HeaderSet ApiHelper::headerSet(const Services &services, const char *contentType)
{
    const AppConfig &config = services.config;
    const QByteArray clientId =
        services.platform.isIOS() ? "MOBILE_QUENTA/ios" : "MOBILE_QUENTA/android";
    const QByteArray device = config.deviceType().value_or(QStringLiteral("MOBILE")).toUtf8();
    const QString jwt = token(services);

    HeaderSet headers{
        {"Content-Type", contentType},
        {"clientId", clientId},
        {"partnerCode", config.partnerCode().value_or(QString()).toUtf8()},
        {"campaignCode", config.campaignId().value_or(QString()).toUtf8()},
    };
    if (jwt.isEmpty()) {
        headers.append({{"lang", "vi"}, {"channel", "SDK"}, {"deviceType", device}});
    } else {
        headers.append({{"deviceType", device},
                        {"lang", "vi"},
                        {"channel", "SDK"},
                        {"Authorization", "Bearer " + jwt.toUtf8()}});
    }
    return headers;
}

QCoro::Task<ApiResponse> ApiHelper::sendGet(const Services &services, QString path, bool logBody)
{
    const QString url = baseUrl(services) + path;
    const QNetworkRequest request =
        makeRequest(services, url, headerSet(services, "application/json"));
    Log(QStringLiteral("API_REQUEST: ") + url);

    ReplyPtr reply(services.network.get(request));
    ApiResponse response = co_await awaitResponse(reply.get(), url);
    if (logBody)
        Log(QStringLiteral("API_RESPONSE: ") + maskSecrets(response.text));

    const BaseResponseModel envelope = readEnvelope(response);
    if (envelope.status == u"FAIL")
        services.toasts.showError(envelope.message);
    co_return response;
}

QCoro::Task<ApiResponse> ApiHelper::sendPost(const Services &services, QString path,
                                             std::optional<QString> body)
{
    const QString url = baseUrl(services) + path;
    const QNetworkRequest request =
        makeRequest(services, url, headerSet(services, "application/json"));
    Log(QStringLiteral("API_REQUEST: ") + url);
    if (body)
        Log(QStringLiteral("API_REQUEST: ") + maskSecrets(*body));

    ReplyPtr reply(services.network.post(request, body ? body->toUtf8() : QByteArray()));
    ApiResponse response = co_await awaitResponse(reply.get(), url);

    // An answer that is not an envelope fails here, before anything is logged or shown.
    const BaseResponseModel envelope = readEnvelope(response);
    Log(QStringLiteral("API_RESPONSE: ") + maskSecrets(response.text));
    Log(QStringLiteral("API_RESPONSE: ") + envelope.message);

    if (response.statusCode != 200)
        services.toasts.showError(genericError.toString());
    else if (envelope.status == u"FAIL")
        services.toasts.showError(envelope.message);
    co_return response;
}

QCoro::Task<ApiResponse> ApiHelper::sendFile(const Services &services, QString path,
                                             QString filePath, QString partFileName,
                                             QByteArray partSubtype)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw ApiError(QStringLiteral("cannot read file %1: %2").arg(filePath, file.errorString()));
    QHttpPart part;
    part.setRawHeader("Content-Disposition",
                      "form-data; name=\"file\"; filename=\"" + partFileName.toUtf8() + '"');
    part.setRawHeader("Content-Type", "file/" + partSubtype);
    part.setBody(file.readAll());
    if (file.error() != QFileDevice::NoError)
        throw ApiError(QStringLiteral("cannot read file %1: %2").arg(filePath, file.errorString()));
    file.close();

    auto multipart = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    multipart->append(part);

    const QString url = baseUrl(services) + path;
    // The encoder's content type carries the boundary; it takes the place of the set's plain
    // "multipart/form-data" so the header order stays that of the set.
    HeaderSet headers = headerSet(services, "multipart/form-data");
    headers.first().second = "multipart/form-data; boundary=\"" + multipart->boundary() + '"';
    const QNetworkRequest request = makeRequest(services, url, headers);

    ReplyPtr reply(services.network.post(request, multipart.get()));
    multipart.release()->setParent(reply.get());
    ApiResponse response = co_await awaitResponse(reply.get(), url);

    Log(QStringLiteral("API_RESPONSE: ") + maskSecrets(response.text));
    if (response.statusCode != 200)
        services.toasts.showError(genericError.toString());
    co_return response;
}

} // namespace ekyc
