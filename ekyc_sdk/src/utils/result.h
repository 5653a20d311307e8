/*
 * Holds either a value, taken by the implicit constructor, or an error text, set through
 * failure(). Whether m_value is engaged decides which, so callers test ok() first.
 */
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace ekyc_sdk {

/// A value or the text of the failure that prevented it.
template <typename T> class Result
{
public:
    Result(T value)
        : m_value(std::move(value))
    {}
    static Result failure(std::string error)
    {
        // m_value stays empty here, so ok() is false even when the error text is empty.
        Result r;
        r.m_error = std::move(error);
        return r;
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    // Dereferencing an empty optional is undefined, so every value accessor requires ok().
    const T &value() const & { return *m_value; }
    T &value() & { return *m_value; }
    T &&value() && { return std::move(*m_value); }
    const T &operator*() const & { return *m_value; }
    T &operator*() & { return *m_value; }
    const T *operator->() const { return &*m_value; }
    T *operator->() { return &*m_value; }
    const std::string &error() const { return m_error; }

private:
    Result() = default;
    std::optional<T> m_value;
    std::string m_error;
};

} // namespace ekyc_sdk
