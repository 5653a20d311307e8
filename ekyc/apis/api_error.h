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
    /// `shown`: the customer has already been told of this failure (a toast), so callers do not
    /// tell them again.
    explicit ApiError(const QString &message, bool shown = false)
        : std::runtime_error(message.toStdString())
        , m_message(message)
        , m_shown(shown)
    {}

    const QString &message() const noexcept { return m_message; }
    bool shown() const noexcept { return m_shown; }

private:
    QString m_message;
    bool m_shown;
};

/// Whether a failed call still has to be told to the customer: the transport shows nothing for a
/// call that got no readable answer (refused, reset, timed out, not JSON, a value of the wrong
/// kind), only for the answers it judges itself.
inline bool untold(const std::exception &error)
{
    const auto *apiError = dynamic_cast<const ApiError *>(&error);
    return !apiError || !apiError->shown();
}

} // namespace ekyc
