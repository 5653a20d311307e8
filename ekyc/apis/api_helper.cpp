#include "ekyc/apis/api_helper.h"

#include "ekyc/apis/api_error.h"
#include "ekyc/apis/json_reader.h"
#include "ekyc/apis/log_masking.h"
#include "ekyc/apis/models/response/base_response_model.h"
#include "ekyc/apis/one_shot_body.h"
#include "ekyc/helpers/app_config.h"
#include "ekyc/helpers/app_data.h"
#include "ekyc/helpers/clock.h"
#include "ekyc/helpers/log.h"
#include "ekyc/helpers/toast_helper.h"
#include "ekyc/platform/build_settings.h"
#include "ekyc/platform/platform.h"
#include "ekyc/platform/services.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

#include <QCoro/QCoroNetworkReply>

#include <coroutine>
#include <memory>

namespace ekyc {
namespace {

/// Owns a reply until the call is over and releases it with deleteLater: the coroutine is resumed
/// from the reply's own signal. A reply its manager already deleted is left alone.
class ReplyOwner
{
public:
    explicit ReplyOwner(QNetworkReply *reply)
        : m_reply(reply)
    {}
    ~ReplyOwner()
    {
        if (m_reply)
            m_reply->deleteLater();
    }
    ReplyOwner(const ReplyOwner &) = delete;
    ReplyOwner &operator=(const ReplyOwner &) = delete;

    QNetworkReply *get() const { return m_reply; }

private:
    QPointer<QNetworkReply> m_reply;
};

/// Awaits the end of a reply: finished, or destroyed with its manager when the module ends while
/// the call is open. Waiting on `finished` alone would leave the awaiting coroutines suspended,
/// and never freed, once the reply is gone.
class ReplyEnd
{
public:
    explicit ReplyEnd(QNetworkReply *reply)
        : m_reply(reply)
    {}
    ~ReplyEnd() { disconnectAll(); }
    // Moved only before it suspends (the task's await_transform takes it by value).
    ReplyEnd(ReplyEnd &&) = default;
    ReplyEnd &operator=(ReplyEnd &&) = delete;

    bool await_ready() const noexcept { return !m_reply || m_reply->isFinished(); }
    void await_suspend(std::coroutine_handle<> awaiting)
    {
        const auto resume = [this, awaiting] {
            disconnectAll();
            awaiting.resume();
        };
        m_finished = QObject::connect(m_reply, &QNetworkReply::finished, resume);
        m_destroyed = QObject::connect(m_reply, &QObject::destroyed, resume);
    }
    void await_resume() const noexcept {}

private:
    void disconnectAll()
    {
        QObject::disconnect(m_finished);
        QObject::disconnect(m_destroyed);
    }

    QPointer<QNetworkReply> m_reply;
    QMetaObject::Connection m_finished;
    QMetaObject::Connection m_destroyed;
};

/// Cancels a clock timer when the scope ends.
struct TimerScope
{
    TimerHandle timer;
    ~TimerScope() { timer.cancel(); }
};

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
    // A redirect keeps the request's headers, the bearer token among them, so only redirects
    // within the same origin are followed, whatever manager sends the request.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    // The bearer token is the only credential: a cookie a gateway sets is neither kept nor sent
    // back, whatever jar the manager has.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // Qt 6.4 sets no transfer time-out of its own, and a backend that accepts and then falls
    // silent would leave the caller's spinner turning forever: 30 s of silence
    // (DefaultTransferTimeoutConstant) ends the call, unless the manager has a time-out of its own.
    const int managerTimeout = services.network.transferTimeout();
    request.setTransferTimeout(
        managerTimeout > 0 ? managerTimeout : QNetworkRequest::DefaultTransferTimeoutConstant);
    return request;
}

/// Waits for the whole answer; fails when no HTTP answer arrived (refused, TLS, time-out, reset),
/// when the call outlasts `deadlineMs` in all (the silence time-out alone lets a server that drips
/// a byte now and then hold it for hours), or when the answer is larger than the build allows.
QCoro::Task<ApiResponse> awaitResponse(const Services &services, QNetworkReply *reply, QString url,
                                       int deadlineMs)
{
    enum class Stop
    {
        None,
        Deadline,
        TooLarge
    };
    const qint64 maxBytes = services.settings.maxAnswerBytes;
    Stop stop = Stop::None;
    QPointer<QNetworkReply> guard(reply);
    const TimerScope deadline{services.clock.startTimer(deadlineMs, [&stop, guard] {
        stop = Stop::Deadline;
        if (guard)
            guard->abort();
    })};
    // Qt sends a request again on a new connection when the server closed the first without
    // answering; bodies of state-changing calls cannot be sent twice (OneShotBody), but a GET
    // can, and its second answer must not pass for the first: such a call fails as a POST does.
    // A redirect followed is a new request, sent once in its turn.
    int sends = 0;
    const QMetaObject::Connection sendCount =
        QObject::connect(reply, &QNetworkReply::requestSent, reply, [&sends] { ++sends; });
    const QMetaObject::Connection redirectCount =
        QObject::connect(reply, &QNetworkReply::redirected, reply, [&sends] { sends = 0; });
    // The announced or received size decides before the body piles up in memory.
    const QMetaObject::Connection sizeCheck =
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                         [&stop, guard, maxBytes](qint64 received, qint64 total) {
                             if (guard && (received > maxBytes || total > maxBytes)) {
                                 stop = Stop::TooLarge;
                                 guard->abort();
                             }
                         });

    co_await ReplyEnd(reply);
    QObject::disconnect(sizeCheck);
    QObject::disconnect(sendCount);
    QObject::disconnect(redirectCount);
    if (!guard)
        throw ApiError(QStringLiteral("request to %1 was dropped: the module ended").arg(url));
    if (stop == Stop::TooLarge || guard->bytesAvailable() > maxBytes)
        throw ApiError(QStringLiteral("the answer from %1 is larger than %2 bytes and is refused")
                           .arg(url)
                           .arg(maxBytes));
    if (stop == Stop::Deadline)
        throw ApiError(QStringLiteral("request to %1 timed out: no whole answer within %2 ms")
                           .arg(url)
                           .arg(deadlineMs));
    if (sends > 1)
        throw ApiError(QStringLiteral("request to %1 failed: the connection closed before the "
                                      "answer and the HTTP client sent it %2 times")
                           .arg(url)
                           .arg(sends));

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

/// Sends a POST whose body cannot be sent twice (see OneShotBody); the body lives as long as the
/// reply.
QNetworkReply *postOnce(QNetworkAccessManager &network, QNetworkRequest request, QByteArray body)
{
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    auto device = std::make_unique<OneShotBody>(std::move(body));
    QNetworkReply *reply = network.post(request, device.get());
    device.release()->setParent(reply);
    return reply;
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

    const ReplyOwner reply(services.network.get(request));
    ApiResponse response =
        co_await awaitResponse(services, reply.get(), url, services.settings.apiDeadlineMs);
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

    const ReplyOwner reply(
        postOnce(services.network, request, body ? body->toUtf8() : QByteArray()));
    ApiResponse response =
        co_await awaitResponse(services, reply.get(), url, services.settings.apiDeadlineMs);

    // An answer that is not an envelope fails here, before anything is logged or shown.
    const BaseResponseModel envelope = readEnvelope(response);
    Log(QStringLiteral("API_RESPONSE: ") + maskSecrets(response.text));
    Log(QStringLiteral("API_RESPONSE: ") + maskNumbersInText(envelope.message));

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
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw ApiError(QStringLiteral("cannot read file %1: %2").arg(filePath, file.errorString()));
    file.close();
    const MultipartFile multipart =
        MultipartFile::encode("form-data; name=\"file\"; filename=\"" + partFileName.toUtf8() + '"',
                              "file/" + partSubtype, content);

    const QString url = baseUrl(services) + path;
    // The encoder's content type carries the boundary; it takes the place of the set's plain
    // "multipart/form-data" so the header order stays that of the set.
    HeaderSet headers = headerSet(services, "multipart/form-data");
    headers.first().second = "multipart/form-data; boundary=\"" + multipart.boundary + '"';
    const QNetworkRequest request = makeRequest(services, url, headers);

    const ReplyOwner reply(postOnce(services.network, request, multipart.body));
    ApiResponse response =
        co_await awaitResponse(services, reply.get(), url, services.settings.uploadDeadlineMs);

    Log(QStringLiteral("API_RESPONSE: ") + maskSecrets(response.text));
    if (response.statusCode != 200)
        services.toasts.showError(genericError.toString());
    co_return response;
}

} // namespace ekyc
