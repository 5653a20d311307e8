/*
 * Wraps SQLite handles in owning objects and turns failures to open, prepare, bind or run into
 * std::runtime_error with SQLite's message. A statement is prepared from an open database, bound,
 * stepped, and read while a row is current. It borrows the connection, so it must be destroyed
 * before the database object.
 */
#include "sqlite_db.h"

#include <stdexcept>

namespace sandbox {

Statement::Statement(sqlite3 *db, const std::string &sql)
    : db_(db)
{
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr) !=
        SQLITE_OK)
        throw std::runtime_error(std::string("sqlite prepare: ") + sqlite3_errmsg(db));
    stmt_.reset(raw);
}

// Parameter indexes start at 1. SQLITE_TRANSIENT makes SQLite copy the text, so the caller may
// pass a temporary.
Statement &Statement::bind(int index, const std::string &value)
{
    if (sqlite3_bind_text(stmt_.get(), index, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
        throw std::runtime_error(std::string("sqlite bind: ") + sqlite3_errmsg(db_));
    return *this;
}

Statement &Statement::bind(int index, std::int64_t value)
{
    if (sqlite3_bind_int64(stmt_.get(), index, value) != SQLITE_OK)
        throw std::runtime_error(std::string("sqlite bind: ") + sqlite3_errmsg(db_));
    return *this;
}

bool Statement::step()
{
    const int rc = sqlite3_step(stmt_.get());
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw std::runtime_error(std::string("sqlite step: ") + sqlite3_errmsg(db_));
}

void Statement::run()
{
    while (step()) {
    }
}

// Columns count from 0, unlike parameters. SQL NULL reads as an empty string.
std::string Statement::text(int column) const
{
    const auto *p = sqlite3_column_text(stmt_.get(), column);
    if (!p)
        return {};
    return std::string(reinterpret_cast<const char *>(p),
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt_.get(), column)));
}

std::int64_t Statement::integer(int column) const
{
    return sqlite3_column_int64(stmt_.get(), column);
}

SqliteDb::SqliteDb(const std::string &path)
{
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(
        path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
        nullptr);
    // Taken over before the check, because SQLite can return a handle even when opening fails and
    // it still has to be closed.
    db_.reset(raw);
    if (rc != SQLITE_OK)
        throw std::runtime_error("cannot open database " + path + ": " +
                                 (raw ? sqlite3_errmsg(raw) : "out of memory"));
    // Waits up to two seconds for a lock held by another connection before reporting busy.
    sqlite3_busy_timeout(raw, 2000);
}

void SqliteDb::exec(const std::string &sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string message = err ? err : "unknown error";
        sqlite3_free(err);
        throw std::runtime_error("sqlite: " + message);
    }
}

} // namespace sandbox
