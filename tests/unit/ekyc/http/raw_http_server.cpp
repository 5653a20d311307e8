/*
 * Serves scripted HTTP answers over plain sockets, so tests can see the exact bytes a client sends
 * and can make the connection fail at a chosen point. Incoming bytes are collected per socket
 * until a request is complete; it is then recorded, and the next scripted answer decides what goes
 * back. Requests outside the server's random base path are kept apart as strays and use up no
 * scripted answer. Held answers wait until the test releases them, one per call. A separate parser
 * splits multipart bodies for checking.
 */
#include "raw_http_server.h"

#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>

#include <optional>

namespace ekyc::test {
namespace {

constexpr char headerEnd[] = "\r\n\r\n";

// Codes without an entry still get a phrase, so the status line stays well formed: 418 gives
// "HTTP/1.1 418 Status".
QByteArray reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 307:
        return "Temporary Redirect";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    default:
        return "Status";
    }
}

/// Parses one complete request from the front of `buffer`; nothing while bytes are missing.
std::optional<RecordedRequest> takeRequest(QByteArray &buffer)
{
    // The buffer is left untouched until head and body are both complete, so the caller can try
    // again with more bytes.
    const qsizetype end = buffer.indexOf(headerEnd);
    if (end < 0)
        return std::nullopt;
    RecordedRequest request;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    // value() gives an empty array for a missing word, so a malformed request line leaves method
    // or target empty.
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
        const qsizetype colon = line.indexOf(':');
        request.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
    // Without a Content-Length header the length is 0 and the request ends with its head. With the
    // blank line at 50 and a length of 20, the total is 50 + 4 + 20 = 74 bytes.
    const qsizetype length = request.header("Content-Length").toLongLong();
    const qsizetype total = end + 4 + length;
    if (buffer.size() < total)
        return std::nullopt;
    request.raw = buffer.left(total);
    request.body = buffer.mid(end + 4, length);
    buffer.remove(0, total);
    return request;
}

} // namespace

// Ignores case and returns the first match. A missing header and an empty one both come back
// empty.
QByteArray RecordedRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

RawHttpServer::RawHttpServer()
    : m_basePath("/raw-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + '/')
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, so the queue is emptied each time.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        }
    });
    setListening(true);
}

// Connections that are already open stay open. The port does not change, so baseUrl() is still
// right after listening again.
void RawHttpServer::setListening(bool listening)
{
    // Closing the listening socket refuses connections; the held one keeps the port meanwhile.
    if (!listening)
        m_server.close();
    else if (!m_server.isListening())
        m_server.setSocketDescriptor(listenOnHeldPort(port()));
}

QString RawHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port()) + QString::fromLatin1(m_basePath);
}

quint16 RawHttpServer::unusedPort()
{
    return HeldPort::refusingForever();
}

bool RawHttpServer::takeOwn(RecordedRequest &request) const
{
    if (!request.target.startsWith(m_basePath))
        return false;
    // Keeps the base path's final slash as the first character: with "/raw-abc/" the target
    // "/raw-abc/s" becomes "/s". The raw bytes are rewritten too, while the old target is still
    // there to search for.
    const QByteArray own = request.target.mid(m_basePath.size() - 1);
    request.raw.replace(request.raw.indexOf(request.target), request.target.size(), own);
    request.target = own;
    return true;
}

// The length is passed in and not taken from the body, so an answer can announce more than it
// sends. extraHeaders goes in as it is and must end each of its lines with CRLF.
QByteArray RawHttpServer::headOf(const ScriptedAnswer &answer, qint64 contentLength)
{
    return "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reason(answer.status) +
           "\r\nContent-Type: " + answer.contentType +
           "\r\nContent-Length: " + QByteArray::number(contentLength) + "\r\n" +
           answer.extraHeaders +
           (answer.keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n");
}

void RawHttpServer::onReadyRead(QTcpSocket *socket)
{
    // Bytes of an unfinished request are stored on the socket itself, so connections cannot mix
    // their data.
    QByteArray buffer = socket->property("pending").toByteArray() + socket->readAll();
    while (std::optional<RecordedRequest> request = takeRequest(buffer)) {
        // What follows the request stays for the next one on a kept-alive connection.
        socket->setProperty("pending", buffer);
        if (!takeOwn(*request)) {
            strays.append(std::move(*request));
            answer(socket, ScriptedAnswer::json(404, R"({"status":"FAIL","message":"stray"})"));
            return;
        }
        requests.append(std::move(*request));
        // With nothing scripted, a default ScriptedAnswer is used.
        const ScriptedAnswer answer = m_script.isEmpty() ? ScriptedAnswer{} : m_script.takeFirst();
        if (answer.kind == ScriptedAnswer::Kind::NeverAnswer)
            continue;
        if (answer.kind == ScriptedAnswer::Kind::Held) {
            m_held.append({socket, answer});
            continue;
        }
        if (answer.kind == ScriptedAnswer::Kind::Drip) {
            // The head announces announcedLength, then one space follows every dripMs. The timer
            // is a child of the socket and stops when the socket is deleted.
            socket->write(headOf(answer, answer.announcedLength));
            auto *timer = new QTimer(socket);
            connect(timer, &QTimer::timeout, socket, [this, socket] {
                socket->write(" ");
                ++dripped;
            });
            timer->start(answer.dripMs);
            return;
        }
        if (answer.kind == ScriptedAnswer::Kind::CloseBeforeAnswer) {
            socket->disconnectFromHost();
            return;
        }
        if (answer.kind == ScriptedAnswer::Kind::ResetBeforeAnswer) {
            // abort() drops the connection at once, unlike disconnectFromHost() above, which
            // closes it in order.
            socket->abort();
            return;
        }
        if (answer.kind == ScriptedAnswer::Kind::HalfStatusLine) {
            socket->write("HTTP/1.1 2");
            socket->flush();
            socket->disconnectFromHost();
            return;
        }
        if (answer.kind == ScriptedAnswer::Kind::Reset) {
            // The full length is announced but half the body is sent, 5 of 10 bytes for example.
            // The flush comes first because abort() discards what is still buffered.
            socket->write(headOf(answer, answer.body.size()) +
                          answer.body.left(answer.body.size() / 2));
            socket->flush();
            socket->abort();
            return;
        }
        // Qualified because the local variable `answer` hides the method of that name.
        RawHttpServer::answer(socket, answer);
        if (answer.thenRefuse)
            setListening(false);
        return;
    }
    socket->setProperty("pending", buffer);
}

// Sends the oldest held answer that still has a socket and drops the entries before it. False
// means nothing was left to send.
bool RawHttpServer::releaseHeld()
{
    while (!m_held.isEmpty()) {
        const auto [socket, held] = m_held.takeFirst();
        if (socket) {
            answer(socket, held);
            return true;
        }
    }
    return false;
}

void RawHttpServer::answer(QTcpSocket *socket, const ScriptedAnswer &answer)
{
    socket->write(headOf(answer, answer.body.size()) + answer.body);
    // disconnectFromHost() waits until the written bytes have gone out, so the answer is not cut
    // off.
    if (!answer.keepAlive)
        socket->disconnectFromHost();
}

// All or nothing: a missing boundary, a part without a blank line or a missing closing delimiter
// gives an empty list, not the parts read so far.
QList<MultipartPart> parseMultipart(const QByteArray &contentType, const QByteArray &body)
{
    const qsizetype at = contentType.indexOf("boundary=");
    if (at < 0)
        return {};
    QByteArray boundary = contentType.mid(at + 9).trimmed();
    if (boundary.startsWith('"') && boundary.endsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray delimiter = "--" + boundary;

    QList<MultipartPart> parts;
    qsizetype position = body.indexOf(delimiter);
    while (position >= 0) {
        position += delimiter.size();
        if (body.mid(position, 2) == "--")
            return parts; // closing delimiter
        position += 2;    // CRLF after the delimiter
        const qsizetype headersEnd = body.indexOf(headerEnd, position);
        // The CRLF before a delimiter belongs to the delimiter, so it is searched for with it and
        // left out of the part's body.
        const qsizetype next = body.indexOf("\r\n" + delimiter, position);
        if (headersEnd < 0 || next < 0)
            return {};
        MultipartPart part;
        for (const QByteArray &line : body.mid(position, headersEnd - position).split('\n')) {
            const QByteArray trimmed = line.trimmed();
            const qsizetype colon = trimmed.indexOf(':');
            part.headers.append({trimmed.left(colon), trimmed.mid(colon + 1).trimmed()});
        }
        part.body = body.mid(headersEnd + 4, next - headersEnd - 4);
        parts.append(part);
        // Steps over that CRLF onto the delimiter itself, where the loop expects to start.
        position = next + 2;
    }
    return {};
}

} // namespace ekyc::test
