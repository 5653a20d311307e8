#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTcpServer>

#include "../support/held_port.h"

class QTcpSocket;

namespace ekyc::test {

using RawHeaders = QList<QPair<QByteArray, QByteArray>>;

/// One request as it arrived: the raw bytes and their parsed pieces in wire order. The target
/// (in `raw` as well) is read relative to the server's base path: what the module appended to
/// `RawHttpServer::baseUrl()`, after a slash.
struct RecordedRequest
{
    QByteArray raw;
    QByteArray method;
    QByteArray target;
    RawHeaders headers;
    QByteArray body;

    /// First value of a header, compared case-insensitively like HTTP does.
    QByteArray header(const QByteArray &name) const;
};

/// What the server does with the next request.
struct ScriptedAnswer
{
    enum class Kind
    {
        Respond,
        NeverAnswer,
        /// Answered when the test calls `releaseHeld()`: an answer that comes late.
        Held,
        /// Sends the head (announcing `announcedLength` bytes), then one body byte every
        /// `dripMs`, never finishing.
        Drip,
        /// Sends the head and the first half of the body, then drops the connection.
        Reset,
        /// Reads the request, then closes the connection before any byte of an answer.
        CloseBeforeAnswer,
        /// Reads the request, then resets the connection before any byte of an answer.
        ResetBeforeAnswer,
        /// Sends half a status line, then closes the connection.
        HalfStatusLine
    };

    Kind kind = Kind::Respond;
    int status = 200;
    QByteArray body = R"({"status":"SUCCESS","code":"","message":""})";
    QByteArray contentType = "application/json";
    /// Further header lines, each ending with CRLF.
    QByteArray extraHeaders;
    qint64 announcedLength = 0;
    int dripMs = 0;
    /// The server stops listening once this is answered, so the next connection is refused.
    bool thenRefuse = false;
    /// Answered with "Connection: keep-alive" and the connection left open for the next request.
    bool keepAlive = false;

    static ScriptedAnswer json(int status, QByteArray body)
    {
        return {Kind::Respond, status, std::move(body), "application/json"};
    }
    static ScriptedAnswer html(int status, QByteArray body)
    {
        return {Kind::Respond, status, std::move(body), "text/html"};
    }
    static ScriptedAnswer neverAnswer() { return {Kind::NeverAnswer}; }
    static ScriptedAnswer held(QByteArray jsonBody)
    {
        return {Kind::Held, 200, std::move(jsonBody), "application/json"};
    }
    static ScriptedAnswer drip(qint64 announcedLength, int dripMs)
    {
        ScriptedAnswer answer{Kind::Drip};
        answer.announcedLength = announcedLength;
        answer.dripMs = dripMs;
        return answer;
    }
    static ScriptedAnswer resetMidBody(QByteArray jsonBody)
    {
        return {Kind::Reset, 200, std::move(jsonBody), "application/json"};
    }
    static ScriptedAnswer cut(Kind kind) { return {kind}; }
    static ScriptedAnswer keptAlive(QByteArray jsonBody)
    {
        ScriptedAnswer answer = json(200, std::move(jsonBody));
        answer.keepAlive = true;
        return answer;
    }
    static ScriptedAnswer redirect(int status, const QByteArray &location)
    {
        ScriptedAnswer answer{Kind::Respond, status, QByteArray(), "text/plain"};
        answer.extraHeaders = "Location: " + location + "\r\n";
        return answer;
    }
};

/// A real HTTP/1.1 server on 127.0.0.1 (random port) that records raw requests and serves
/// scripted answers in order, then the default answer. Runs on the test's event loop.
///
/// The port stays held for the server's life, listening or not, so no other process can take it
/// in between. Its base URL has a path of its own: a request for any other target (something
/// else pointed at the port, such as a logo address) is a stray, answered 404 and kept apart,
/// so it never counts as one of the test's requests nor takes one of its scripted answers.
class RawHttpServer : public QObject
{
    Q_OBJECT
public:
    RawHttpServer();

    quint16 port() const { return m_hold.port(); }
    /// "http://127.0.0.1:<port>/<base path>/", ending with a slash like the backend base URLs.
    QString baseUrl() const;
    /// The path every request of this server starts with, "/<name>/".
    const QByteArray &basePath() const { return m_basePath; }
    void enqueue(ScriptedAnswer answer) { m_script.append(std::move(answer)); }
    /// Sends the oldest held answer; false when none is waiting.
    bool releaseHeld();
    /// Stops or resumes accepting connections on the same port; while stopped they are refused.
    void setListening(bool listening);

    /// A port on 127.0.0.1 where nothing listens (connections are refused), held for the rest of
    /// the test process so that nothing else can listen there later.
    static quint16 unusedPort();

    QList<RecordedRequest> requests;
    /// Requests for targets outside the base path, answered 404 and otherwise ignored.
    QList<RecordedRequest> strays;
    /// Body bytes sent so far by dripping answers.
    qint64 dripped = 0;

private:
    void onReadyRead(class QTcpSocket *socket);
    /// Whether the request is for this server; strips the base path from its target.
    bool takeOwn(RecordedRequest &request) const;
    static void answer(QTcpSocket *socket, const ScriptedAnswer &answer);
    static QByteArray headOf(const ScriptedAnswer &answer, qint64 contentLength);

    HeldPort m_hold{true};
    QByteArray m_basePath;
    QTcpServer m_server;
    QList<ScriptedAnswer> m_script;
    QList<QPair<QPointer<QTcpSocket>, ScriptedAnswer>> m_held;
};

/// One part of a multipart body: its header lines in order and its content.
struct MultipartPart
{
    RawHeaders headers;
    QByteArray body;
};

/// Splits a multipart body by the boundary named in `contentType`; empty when it does not parse.
QList<MultipartPart> parseMultipart(const QByteArray &contentType, const QByteArray &body);

} // namespace ekyc::test
