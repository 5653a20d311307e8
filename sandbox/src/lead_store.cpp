#include "lead_store.h"

namespace sandbox {

namespace {

// The order is a contract with readLead(), which reads by index: doc is 7, updated_at is 9. A
// column inserted in the middle shifts the ones after it.
constexpr const char *kLeadColumns =
    "id, pid, phone, status, last_step, account_type, account_number, doc, created_at, "
    "updated_at";
// Read by index in readOtp(). seq stands last here, at index 7, although it is the first column of
// the table.
constexpr const char *kOtpColumns =
    "session_id, lead_id, purpose, code_hash, expires_at, attempts, state, seq";

} // namespace

LeadStore::LeadStore(const std::string &path)
    : db_(path)
{
    // WAL with NORMAL sync survives a crash of the process, which is all a sandbox needs.
    db_.exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
    db_.exec(R"sql(
        CREATE TABLE IF NOT EXISTS leads (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            pid TEXT NOT NULL UNIQUE,
            phone TEXT NOT NULL,
            status TEXT NOT NULL,
            last_step TEXT NOT NULL DEFAULT '',
            account_type TEXT NOT NULL DEFAULT '',
            account_number TEXT NOT NULL DEFAULT '',
            doc TEXT NOT NULL DEFAULT '{}',
            created_at INTEGER NOT NULL,
            updated_at INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS otp_sessions (
            seq INTEGER PRIMARY KEY AUTOINCREMENT,
            session_id TEXT NOT NULL UNIQUE,
            lead_id INTEGER NOT NULL REFERENCES leads(id),
            purpose TEXT NOT NULL,
            code_hash TEXT NOT NULL,
            expires_at INTEGER NOT NULL,
            attempts INTEGER NOT NULL DEFAULT 0,
            state TEXT NOT NULL DEFAULT 'OPEN');
        CREATE INDEX IF NOT EXISTS otp_by_lead ON otp_sessions(lead_id, purpose);
        CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);
        CREATE TABLE IF NOT EXISTS otp_sends (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            phone TEXT NOT NULL,
            pid TEXT NOT NULL,
            sent_at INTEGER NOT NULL);
        CREATE INDEX IF NOT EXISTS otp_sends_by_phone ON otp_sends(phone, sent_at);
        CREATE INDEX IF NOT EXISTS otp_sends_by_pid ON otp_sends(pid, sent_at);
    )sql");
}

Lead LeadStore::readLead(const Statement &row)
{
    Lead lead;
    lead.id = row.integer(0);
    lead.pid = row.text(1);
    lead.phone = row.text(2);
    lead.status = row.text(3);
    lead.lastStep = row.text(4);
    lead.accountType = row.text(5);
    lead.accountNumber = row.text(6);
    lead.doc = Json::parse(row.text(7), nullptr, false);
    // Text that does not parse, or parses to something other than an object, becomes an empty
    // object, so callers can use doc by key without checking its type.
    if (!lead.doc.is_object())
        lead.doc = Json::object();
    lead.createdAt = row.integer(8);
    lead.updatedAt = row.integer(9);
    return lead;
}

std::optional<Lead> LeadStore::byPid(const std::string &pid)
{
    auto st = db_.prepare(std::string("SELECT ") + kLeadColumns + " FROM leads WHERE pid = ?");
    st.bind(1, pid);
    // pid is UNIQUE, so one step is enough: there is one row or none.
    if (!st.step())
        return std::nullopt;
    return readLead(st);
}

std::optional<Lead> LeadStore::byId(std::int64_t id)
{
    auto st = db_.prepare(std::string("SELECT ") + kLeadColumns + " FROM leads WHERE id = ?");
    st.bind(1, id);
    if (!st.step())
        return std::nullopt;
    return readLead(st);
}

void LeadStore::insert(Lead &lead)
{
    auto st = db_.prepare("INSERT INTO leads (pid, phone, status, last_step, account_type, "
                          "account_number, doc, created_at, updated_at) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    st.bind(1, lead.pid)
        .bind(2, lead.phone)
        .bind(3, lead.status)
        .bind(4, lead.lastStep)
        .bind(5, lead.accountType)
        .bind(6, lead.accountNumber)
        .bind(7, lead.doc.dump())
        .bind(8, lead.createdAt)
        .bind(9, lead.updatedAt);
    st.run();
    // The database assigns the id, and whatever the caller had in lead.id is overwritten. It must
    // be read before another insert on this connection changes the last row id.
    lead.id = db_.lastInsertId();
}

// pid and created_at are not written, so changes to them in the struct are not stored. updated_at
// is taken from the struct, so the caller sets it beforehand.
void LeadStore::update(const Lead &lead)
{
    auto st = db_.prepare("UPDATE leads SET phone = ?, status = ?, last_step = ?, "
                          "account_type = ?, account_number = ?, doc = ?, updated_at = ? "
                          "WHERE id = ?");
    st.bind(1, lead.phone)
        .bind(2, lead.status)
        .bind(3, lead.lastStep)
        .bind(4, lead.accountType)
        .bind(5, lead.accountNumber)
        .bind(6, lead.doc.dump())
        .bind(7, lead.updatedAt)
        .bind(8, lead.id);
    st.run();
}

// The lead named by exceptLeadId is left out, so a lead that already holds the number does not
// count as a conflict with itself.
bool LeadStore::numberTaken(const std::string &number, std::int64_t exceptLeadId)
{
    auto st = db_.prepare("SELECT 1 FROM leads WHERE account_number = ? AND id <> ?");
    st.bind(1, number).bind(2, exceptLeadId);
    return st.step();
}

// seq is not bound: SQLite assigns it in increasing order, and the caller's record does not
// receive it.
void LeadStore::insertOtp(const OtpRecord &otp)
{
    auto st = db_.prepare("INSERT INTO otp_sessions (session_id, lead_id, purpose, code_hash, "
                          "expires_at, attempts, state) VALUES (?, ?, ?, ?, ?, ?, ?)");
    st.bind(1, otp.sessionId)
        .bind(2, otp.leadId)
        .bind(3, otp.purpose)
        .bind(4, otp.codeHash)
        .bind(5, otp.expiresAt)
        .bind(6, otp.attempts)
        .bind(7, otp.state);
    st.run();
}

OtpRecord LeadStore::readOtp(const Statement &row)
{
    OtpRecord otp;
    otp.sessionId = row.text(0);
    otp.leadId = row.integer(1);
    otp.purpose = row.text(2);
    otp.codeHash = row.text(3);
    otp.expiresAt = row.integer(4);
    otp.attempts = row.integer(5);
    otp.state = row.text(6);
    otp.seq = row.integer(7);
    return otp;
}

std::optional<OtpRecord> LeadStore::otp(const std::string &sessionId)
{
    auto st = db_.prepare(std::string("SELECT ") + kOtpColumns +
                          " FROM otp_sessions WHERE session_id = ?");
    st.bind(1, sessionId);
    if (!st.step())
        return std::nullopt;
    return readOtp(st);
}

// Newest means highest seq, which orders sessions even when they expire in the same second: of seq
// 4 and 7, the second is returned. State and expiry are not filtered, so the result may be used or
// out of date and the caller has to check.
std::optional<OtpRecord> LeadStore::latestOtp(std::int64_t leadId, const std::string &purpose)
{
    auto st = db_.prepare(std::string("SELECT ") + kOtpColumns +
                          " FROM otp_sessions WHERE lead_id = ? AND purpose = ? "
                          "ORDER BY seq DESC LIMIT 1");
    st.bind(1, leadId).bind(2, purpose);
    if (!st.step())
        return std::nullopt;
    return readOtp(st);
}

// Only the attempt count and the state can change after insertion; the code hash and the expiry
// stay as first stored.
void LeadStore::updateOtp(const OtpRecord &otp)
{
    auto st = db_.prepare("UPDATE otp_sessions SET attempts = ?, state = ? WHERE session_id = ?");
    st.bind(1, otp.attempts).bind(2, otp.state).bind(3, otp.sessionId);
    st.run();
}

// Touches only OPEN sessions of this lead and purpose, so rows in another state keep it and other
// purposes are unaffected. Having none open is not an error.
void LeadStore::closeOtps(std::int64_t leadId, const std::string &purpose)
{
    auto st = db_.prepare("UPDATE otp_sessions SET state = 'USED' "
                          "WHERE lead_id = ? AND purpose = ? AND state = 'OPEN'");
    st.bind(1, leadId).bind(2, purpose);
    st.run();
}

void LeadStore::recordOtpSend(const std::string &phone, const std::string &pid, std::int64_t at,
                              std::int64_t forgetUntil)
{
    auto forget = db_.prepare("DELETE FROM otp_sends WHERE sent_at <= ?");
    forget.bind(1, forgetUntil);
    forget.run();
    auto st = db_.prepare("INSERT INTO otp_sends (phone, pid, sent_at) VALUES (?, ?, ?)");
    st.bind(1, phone).bind(2, pid).bind(3, at);
    st.run();
}

std::vector<std::int64_t> LeadStore::otpSends(SentTo key, const std::string &value,
                                              std::int64_t after)
{
    auto st = db_.prepare(key == SentTo::Phone ? "SELECT sent_at FROM otp_sends WHERE phone = ? "
                                                 "AND sent_at > ? ORDER BY sent_at"
                                               : "SELECT sent_at FROM otp_sends WHERE pid = ? "
                                                 "AND sent_at > ? ORDER BY sent_at");
    st.bind(1, value).bind(2, after);
    std::vector<std::int64_t> times;
    while (st.step())
        times.push_back(st.integer(0));
    return times;
}

std::optional<std::string> LeadStore::setting(const std::string &key)
{
    auto st = db_.prepare("SELECT value FROM settings WHERE key = ?");
    st.bind(1, key);
    // A key never stored gives an empty optional, which differs from a key stored with empty text.
    if (!st.step())
        return std::nullopt;
    return st.text(0);
}

void LeadStore::setSetting(const std::string &key, const std::string &value)
{
    // key is the primary key, so storing it again replaces the value in place; "excluded" is
    // SQLite's name for the row the insert tried to add.
    auto st = db_.prepare("INSERT INTO settings (key, value) VALUES (?, ?) "
                          "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    st.bind(1, key).bind(2, value);
    st.run();
}

} // namespace sandbox
