#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>

namespace sandbox {

/// One prepared SQLite statement; finalised when it goes out of scope.
class Statement
{
public:
    Statement(sqlite3 *db, const std::string &sql);

    Statement &bind(int index, const std::string &value);
    Statement &bind(int index, std::int64_t value);
    /// Advances to the next row; false when the statement is done.
    bool step();
    /// Runs a statement that returns no rows.
    void run();

    std::string text(int column) const;
    std::int64_t integer(int column) const;

private:
    struct Finalize
    {
        void operator()(sqlite3_stmt *s) const { sqlite3_finalize(s); }
    };
    sqlite3 *db_;
    std::unique_ptr<sqlite3_stmt, Finalize> stmt_;
};

/// An open SQLite database (a file, or ":memory:").
class SqliteDb
{
public:
    explicit SqliteDb(const std::string &path);

    void exec(const std::string &sql);
    Statement prepare(const std::string &sql) { return Statement(db_.get(), sql); }
    std::int64_t lastInsertId() const { return sqlite3_last_insert_rowid(db_.get()); }

private:
    struct Close
    {
        void operator()(sqlite3 *db) const { sqlite3_close(db); }
    };
    std::unique_ptr<sqlite3, Close> db_;
};

} // namespace sandbox
