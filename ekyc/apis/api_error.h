#pragma once

#include <QString>

#include <stdexcept>

namespace ekyc {

/// The one failure type of the backend client: transport errors, unreadable answers, refused calls.
///
/// Raised inside API coroutines and propagated to whoever awaits them; every caller (the state
/// holders) catches it, so it never reaches the event loop.
class ApiError : public std::runtime_error
{
public:
    explicit ApiError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {}

    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

} // namespace ekyc
