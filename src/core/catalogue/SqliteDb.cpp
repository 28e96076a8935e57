/*
 * Wraps the SQLite C interface. Database owns the connection handle. Statement owns a prepared
 * statement but only borrows the connection pointer, so it must not outlive its Database.
 * Transaction issues BEGIN IMMEDIATE and rolls back in its destructor unless commit() succeeded.
 * Every failing call throws SqliteError with the result code and SQLite's message.
 */
#include "core/catalogue/SqliteDb.h"

#include <sqlite3.h>
#include <utility>

namespace quillon::sqlite {

namespace {

[[noreturn]] void fail(sqlite3* db, int code) {
  // Uses the connection's own message when there is one, else SQLite's generic text for the code.
  std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  throw SqliteError(code, std::move(message));
}

}  // namespace

bool SqliteError::corrupt() const {
  // Extended codes are enabled at open, so the low byte gives the primary code;
  // SQLITE_CORRUPT_VTAB, for example, counts as corrupt.
  const int primary = code_ & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool SqliteError::busy() const {
  const int primary = code_ & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

Database::~Database() {
  close();
}

Database::Database(Database&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

Database& Database::operator=(Database&& other) noexcept {
  if (this != &other) {
    close();
    db_ = std::exchange(other.db_, nullptr);
  }
  return *this;
}

void Database::open(const std::filesystem::path& file, int busyTimeoutMs) {
  close();
  // sqlite3_open_v2 can return a handle even when it fails, so the message is read before close()
  // releases it.
  const int code = sqlite3_open_v2(file.string().c_str(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code != SQLITE_OK) {
    const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    close();
    throw SqliteError(code, message);
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, busyTimeoutMs);
}

void Database::close() {
  if (db_) {
    // close_v2 postpones the real close until statements still open are finalized.
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
}

void Database::exec(std::string_view sql) {
  const std::string text(sql);
  char* error = nullptr;
  // The error text is allocated by SQLite; it is copied into the exception and then freed.
  const int code = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error);
  if (code != SQLITE_OK) {
    std::string message = error ? error : sqlite3_errstr(code);
    sqlite3_free(error);
    throw SqliteError(code, std::move(message));
  }
}

Statement Database::prepare(std::string_view sql) {
  return Statement(db_, sql);
}

std::int64_t Database::lastInsertRowId() const {
  return sqlite3_last_insert_rowid(db_);
}

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  const int code =
      sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
  if (code != SQLITE_OK) fail(db_, code);
}

Statement::~Statement() {
  // Finalizing a null statement, as left behind by a move, is a no-op in SQLite.
  sqlite3_finalize(stmt_);
}

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)) {}

Statement& Statement::bind(int index, std::int64_t value) {
  const int code = sqlite3_bind_int64(stmt_, index, value);
  if (code != SQLITE_OK) fail(db_, code);
  return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
  const int code =
      sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  if (code != SQLITE_OK) fail(db_, code);
  return *this;
}

Statement& Statement::bindNull(int index) {
  const int code = sqlite3_bind_null(stmt_, index);
  if (code != SQLITE_OK) fail(db_, code);
  return *this;
}

bool Statement::step() {
  const int code = sqlite3_step(stmt_);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  // Reset before throwing so the statement can be used again.
  sqlite3_reset(stmt_);
  fail(db_, code);
}

void Statement::run() {
  while (step()) {
  }
  // Also clears bindings, so the next run must bind every parameter again.
  reset();
}

void Statement::reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

std::int64_t Statement::integer(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

std::string Statement::text(int column) const {
  const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  const int size = sqlite3_column_bytes(stmt_, column);
  // A NULL column reads as an empty string; isNull tells the two apart.
  return data ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

bool Statement::isNull(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

Transaction::Transaction(Database& db) : db_(db) {
  db_.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
  if (open_) {
    try {
      // Errors are swallowed here, because this may run while another exception is unwinding.
      db_.exec("ROLLBACK");
    } catch (const SqliteError&) {
      // The transaction may already have ended with the error that brought us here.
    }
  }
}

void Transaction::commit() {
  db_.exec("COMMIT");
  // Cleared only after COMMIT succeeds. If COMMIT throws, the destructor still tries ROLLBACK.
  open_ = false;
}

}  // namespace quillon::sqlite
