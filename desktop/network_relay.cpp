#include "desktop/network_relay.h"

#include <QTcpSocket>

namespace ekyc {

/// One connection through the relay: the module's socket and the one to the backend. What the
/// module sends before the backend has accepted waits in the socket's own write buffer.
class NetworkRelay::Pipe : public QObject
{
    // Its own meta object, so that the relay's search for its pipes finds only pipes.
    Q_OBJECT
public:
    Pipe(NetworkRelay &relay, QTcpSocket *module)
        : QObject(&relay)
        , m_relay(relay)
        , m_module(module)
    {
        m_module->setParent(this);
        connect(m_module, &QTcpSocket::readyRead, this,
                [this] { m_backend.write(m_module->readAll()); });
        connect(&m_backend, &QTcpSocket::readyRead, this, [this] {
            if (!m_relay.answerArriving())
                return; // the cut has dropped this pipe
            m_module->write(m_backend.readAll());
        });
        // Either side's end ends the other once what it sent has been passed on.
        connect(m_module, &QTcpSocket::disconnected, this, [this] { finish(m_backend); });
        // Every byte has been passed on by readyRead, which comes before the end.
        connect(&m_backend, &QTcpSocket::disconnected, this, [this] { finish(*m_module); });
        connect(&m_backend, &QTcpSocket::errorOccurred, this, [this] {
            if (m_backend.state() != QAbstractSocket::ConnectedState)
                drop();
        });
        m_backend.connectToHost(relay.m_backendHost, relay.m_backendPort);
    }

    /// Resets both sides at once: nothing more passes, the module sees its connection broken.
    void drop()
    {
        m_module->abort();
        m_backend.abort();
        deleteLater();
    }

private:
    void finish(QTcpSocket &other)
    {
        other.disconnectFromHost();
        deleteLater();
    }

    NetworkRelay &m_relay;
    QTcpSocket *m_module;
    QTcpSocket m_backend;
};

NetworkRelay::NetworkRelay(QString backendHost, quint16 backendPort, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_backendHost(std::move(backendHost))
    , m_backendPort(backendPort)
    , m_clock(clock)
{
    connect(&m_server, &QTcpServer::newConnection, this, &NetworkRelay::onNewConnection);
}

NetworkRelay::~NetworkRelay()
{
    m_cut.cancel();
}

bool NetworkRelay::listen()
{
    return m_server.listen(QHostAddress::LocalHost, 0);
}

void NetworkRelay::onNewConnection()
{
    while (QTcpSocket *module = m_server.nextPendingConnection()) {
        if (!isOnline()) {
            module->abort();
            module->deleteLater();
            continue;
        }
        new Pipe(*this, module);
    }
}

void NetworkRelay::cutFor(int milliseconds)
{
    m_cutAtNextAnswerMs = 0;
    const bool wasOnline = isOnline();
    m_cut.cancel();
    m_cut = m_clock.startTimer(milliseconds, [this] {
        m_cut = {};
        emit onlineChanged(true);
    });
    for (Pipe *pipe : findChildren<Pipe *>(Qt::FindDirectChildrenOnly))
        pipe->drop();
    if (wasOnline)
        emit onlineChanged(false);
}

void NetworkRelay::cutAtNextAnswerFor(int milliseconds)
{
    m_cutAtNextAnswerMs = milliseconds;
}

bool NetworkRelay::answerArriving()
{
    if (m_cutAtNextAnswerMs <= 0)
        return true;
    cutFor(m_cutAtNextAnswerMs);
    return false;
}

} // namespace ekyc

#include "network_relay.moc"
