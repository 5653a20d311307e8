#pragma once

#include "ekyc/helpers/clock.h"

#include <QObject>
#include <QString>
#include <QTcpServer>

namespace ekyc {

/// A stand-in for the phone's network between the module and its backend: a TCP relay on
/// 127.0.0.1 that passes every connection on to the backend until it is cut. While cut, the
/// connections in flight are dropped and new ones are closed as soon as they are made, as a
/// phone that lost its signal would leave them; it comes back by itself after the given time.
class NetworkRelay : public QObject
{
    Q_OBJECT
public:
    NetworkRelay(QString backendHost, quint16 backendPort, Clock &clock, QObject *parent = nullptr);
    ~NetworkRelay() override;

    /// Starts listening on a free port of 127.0.0.1; false when none could be had.
    bool listen();
    quint16 port() const { return m_server.serverPort(); }
    bool isOnline() const { return !m_cut.isActive(); }

    /// Cuts the network now, for `milliseconds` of the clock.
    void cutFor(int milliseconds);
    /// Cuts the network for `milliseconds` when the backend's next answer starts to come back:
    /// that request reached the backend, its answer is lost on the way.
    void cutAtNextAnswerFor(int milliseconds);

signals:
    void onlineChanged(bool online);

private:
    class Pipe;

    void onNewConnection();
    /// Bytes from the backend are about to be passed on; false when they cut the network.
    bool answerArriving();

    const QString m_backendHost;
    const quint16 m_backendPort;
    Clock &m_clock;
    QTcpServer m_server;
    TimerHandle m_cut;
    int m_cutAtNextAnswerMs = 0;
};

} // namespace ekyc
