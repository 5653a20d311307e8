#pragma once

#include <QtGlobal>

namespace ekyc::test {

/// A TCP port on 127.0.0.1 held by a bound socket that never listens: connections to it are
/// refused, and no other socket of any process can bind it while the holder is open. A port
/// looked up and released again goes back to the kernel, which hands it to the next test process
/// that asks for a free one; whatever was pointed at it then reaches that process's server.
class HeldPort
{
public:
    /// Binds a fresh port; `shareable` lets this process's own listeners join it
    /// (SO_REUSEPORT), which no socket that asks for a free port can do.
    explicit HeldPort(bool shareable = false);
    ~HeldPort();
    HeldPort(const HeldPort &) = delete;
    HeldPort &operator=(const HeldPort &) = delete;

    /// 0 when no port could be bound.
    quint16 port() const { return m_port; }

    /// A port held for the rest of the process, where nothing ever listens.
    static quint16 refusingForever();

private:
    int m_fd = -1;
    quint16 m_port = 0;
};

/// A listening socket on `port` of 127.0.0.1 sharing it with a `HeldPort(true)`; -1 on failure.
/// The caller owns the descriptor.
int listenOnHeldPort(quint16 port);

} // namespace ekyc::test
