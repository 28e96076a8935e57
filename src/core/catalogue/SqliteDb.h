#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// A small RAII layer over the SQLite C interface: a connection, prepared statements and a
// write transaction that rolls back unless committed. Failures are reported by SqliteError
// (thrown only inside the catalogue module, which catches it at its boundary).
namespace quillon::sqlite {

// A failed SQLite call: the result code and SQLite's own explanation.
class SqliteError : public std::exception {
 public:
  SqliteError(int code, std::string message) : code_(code), message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  int code() const { return code_; }
  // True when the file is damaged or is not a database at all.
  bool corrupt() const;
  // True when another connection held a lock SQLite would not wait for.
  bool busy() const;

 private:
  int code_;
  std::string message_;
};

class Statement;

// One connection to a database file, closed on destruction.
class Database {
 public:
  Database() = default;
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  Database(Database&& other) noexcept;
  Database& operator=(Database&& other) noexcept;

  // Opens (creating when missing) the database file `file`; waits up to `busyTimeoutMs` for a
  // lock another connection holds before a call fails as busy.
  void open(const std::filesystem::path& file, int busyTimeoutMs);
  void close();
  bool isOpen() const { return db_ != nullptr; }

  // Runs one or more statements without results.
  void exec(std::string_view sql);
  Statement prepare(std::string_view sql);
  std::int64_t lastInsertRowId() const;
  sqlite3* handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// A prepared statement; bind parameters from 1, read columns from 0.
class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&&) = delete;

  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, std::string_view text);
  Statement& bindNull(int index);
  // Advances to the next row: true while there is one.
  bool step();
  // Runs a statement without results to its end.
  void run();
  // Ready to run again with new parameters.
  void reset();

  std::int64_t integer(int column) const;
  std::string text(int column) const;
  bool isNull(int column) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// BEGIN IMMEDIATE on construction (the write lock is taken at once, so two writers never
// deadlock); rolled back on destruction unless commit() was called.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();

 private:
  Database& db_;
  bool open_ = true;
};

}  // namespace quillon::sqlite
