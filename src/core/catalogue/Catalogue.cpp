/*
 * Keeps an SQLite index of the devices in ESI files and answers full-text searches over it. `open`
 * checks the layout version and application id, creating the layout in an empty file and
 * rebuilding any other file; `refresh` and `search` then work on that connection and return early
 * when it is not open. A refresh walks the folders, compares each file's size and modification
 * time with the `files` table, removes files no longer found, then scans new or changed files
 * outside any transaction and stores them in batches through `storeFile`. Each device row gets a
 * row in the FTS5 table `device_words` with the same rowid, which `search` joins back to `devices`
 * and ranks with BM25.
 */
#include "core/catalogue/Catalogue.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "core/text/TextUtil.h"

namespace quillon {

using sqlite::SqliteError;
using sqlite::Statement;
using sqlite::Transaction;

namespace {

// Marks the file as this program's catalogue ("QCAT").
constexpr std::int64_t kApplicationId = 0x51434154;

// Every connection: write-ahead log, so searches go on while a refresh writes; no waiting for
// the disk. The index is derived from the ESI files: transactions keep it whole when a program
// stops, and a file an operating-system crash left damaged is found corrupt and rebuilt.
constexpr const char* kConnectionSetup = "PRAGMA synchronous = OFF; PRAGMA journal_mode = WAL";

// A refresh commits after this many files read, so other users of the file wait briefly.
constexpr int kFilesPerTransaction = 64;

// `device_words` has no key of its own: `storeFile` sets its rowid to the `devices.id` of the same
// device, and both `removeFile` and `search` rely on that pairing. `product_value` and
// `revision_value` hold the numeric forms and stay null when the text is not a number;
// `revision_value` orders newer revisions first.
constexpr const char* kLayout = R"sql(
CREATE TABLE IF NOT EXISTS files(
  id INTEGER PRIMARY KEY,
  path TEXT NOT NULL UNIQUE,
  size INTEGER NOT NULL,
  mtime INTEGER NOT NULL,
  kind INTEGER NOT NULL,
  error TEXT);
CREATE TABLE IF NOT EXISTS devices(
  id INTEGER PRIMARY KEY,
  file_id INTEGER NOT NULL,
  position INTEGER NOT NULL,
  vendor_id TEXT NOT NULL,
  vendor_name TEXT NOT NULL,
  type TEXT NOT NULL,
  product_code TEXT NOT NULL,
  revision TEXT NOT NULL,
  product_value INTEGER,
  revision_value INTEGER,
  name TEXT NOT NULL,
  group_type TEXT NOT NULL,
  group_name TEXT NOT NULL,
  modular INTEGER NOT NULL,
  tx_pdos INTEGER NOT NULL,
  rx_pdos INTEGER NOT NULL,
  coe_objects INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS devices_file ON devices(file_id);
CREATE VIRTUAL TABLE IF NOT EXISTS device_words USING fts5(
  type, name, vendor, grp, code, tokenize = 'unicode61 remove_diacritics 2');
)sql";

// The column order must match the positions `readEntry` reads, 0 to 13, and every query using it
// must alias `files` as f and `devices` as d.
constexpr const char* kDeviceColumns =
    "f.path, d.position, d.vendor_id, d.vendor_name, d.type, d.product_code, d.revision, "
    "d.name, d.group_type, d.group_name, d.modular, d.tx_pdos, d.rx_pdos, d.coe_objects";

// Reads by column position only, so it must change together with `kDeviceColumns`.
CatalogueEntry readEntry(const Statement& s) {
  CatalogueEntry e;
  e.file = s.text(0);
  CatalogueDevice& d = e.device;
  d.position = static_cast<int>(s.integer(1));
  d.vendorId = s.text(2);
  d.vendorName = s.text(3);
  d.type = s.text(4);
  d.productCode = s.text(5);
  d.revision = s.text(6);
  d.name = s.text(7);
  d.groupType = s.text(8);
  d.groupName = s.text(9);
  d.modular = s.integer(10) != 0;
  d.txPdos = static_cast<int>(s.integer(11));
  d.rxPdos = static_cast<int>(s.integer(12));
  d.coeObjects = static_cast<int>(s.integer(13));
  return e;
}

// Takes the lowest nibble first and inserts each digit at the front; the do-while makes zero give
// "0". Example: 0x1D43052 gives "1d43052".
std::string hexLower(std::uint32_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  do {
    out.insert(out.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  return out;
}

// The words the code column holds for a product code: "x" and the hexadecimal digits without
// leading zeros, and the decimal value, so every written form finds it.
std::string codeWords(const std::string& productCode) {
  // Example: for "#x1D43052", whose value is 30683218, the column holds "x1d43052 30683218". The
  // "x" keeps the hex digits in one token, so the query's "x" form matches it by prefix and a
  // plain decimal word matches the second token. Text that is not a number is indexed as written.
  const std::optional<std::uint32_t> value = catalogueNumber(productCode);
  if (!value) return productCode;
  return "x" + hexLower(*value) + " " + std::to_string(*value);
}

// Bytes from 0x80 upward count as word characters, so a UTF-8 encoded letter is never split into
// separate runs.
bool isWordChar(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
}

// Nanoseconds since the file clock's epoch; the value is only compared for equality with values
// computed in the same way.
std::int64_t modificationTime(const std::filesystem::file_time_type& time) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

// The extension is compared without regard to case, so "Device.XML" qualifies.
bool isEsiFileName(const std::filesystem::path& path) {
  return equalsIgnoreAsciiCase(path.extension().string(), ".xml");
}

// True when `path` lies in `folder` or below it.
bool isUnder(const std::string& path, const std::string& folder) {
  // A path equal to the folder is not under it. Example: folder "/a/b" with path "/a/bc/x" matches
  // as a prefix, but the next character is 'c', not a separator, so the result is false; "/a/b/x"
  // gives true.
  if (folder.empty() || path.size() <= folder.size()) return false;
  if (path.compare(0, folder.size(), folder) != 0) return false;
  const char separator = std::filesystem::path::preferred_separator;
  return folder.back() == separator || path[folder.size()] == separator;
}

// Falls back to the given path when it cannot be made absolute. Trailing separators are removed,
// except a lone root separator, so `isUnder` can compare the result as a plain prefix against the
// normalised paths found by the walk.
std::string normalFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(folder, error);
  if (error) absolute = folder;
  std::string text = absolute.lexically_normal().string();
  while (text.size() > 1 && text.back() == std::filesystem::path::preferred_separator)
    text.pop_back();
  return text;
}

}  // namespace

// Words are separated by blanks and control characters; each term is quoted and marked as a
// prefix, and FTS5 joins space-separated terms with AND. Example: "EK-1100 0x1D43052" gives "EK"*
// "1100"* "x1d43052"*. Because only letters, digits and hex digits reach a term, no quote can
// appear inside one, and FTS5 operator words are read as plain text.
std::string catalogueMatchQuery(const std::string& text) {
  std::string query;
  const auto add = [&query](const std::string& term) {
    if (!query.empty()) query += ' ';
    query += '"' + term + "\"*";
  };
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isBlankOrControl(text[i]))
      ++i;
    std::size_t end = i;
    while (end < text.size() && !isBlankOrControl(text[end]))
      ++end;
    const std::string word = text.substr(i, end - i);
    i = end;
    if (word.empty()) continue;
    // A hexadecimal product code, "#x1D43052" or "0x1D43052": the code column's "x" form.
    if (word.size() > 2 && (word[0] == '#' || word[0] == '0') &&
        (word[1] == 'x' || word[1] == 'X')) {
      // When the word does not parse as a number, such as "0xZZ", it falls through to the split
      // into runs below.
      if (const std::optional<std::uint32_t> value = catalogueNumber(word)) {
        add("x" + hexLower(*value));
        continue;
      }
    }
    // Any other word: its runs of letters and digits, each the start of an indexed word.
    std::size_t p = 0;
    while (p < word.size()) {
      while (p < word.size() && !isWordChar(static_cast<unsigned char>(word[p])))
        ++p;
      std::size_t q = p;
      while (q < word.size() && isWordChar(static_cast<unsigned char>(word[q])))
        ++q;
      if (q > p) add(word.substr(p, q - p));
      p = q;
    }
  }
  return query;
}

// Before a connection is made, `error_` is cleared and the file is remembered for `rebuild`.
bool Catalogue::open(const std::filesystem::path& file) {
  file_ = file;
  error_.clear();
  // Another program may be creating the file or switching it to the write-ahead log just
  // now; SQLite then reports it busy without waiting, so the setup is tried again a while.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
  for (;;) {
    try {
      db_.open(file, kBusyTimeoutMs);
      db_.exec(kConnectionSetup);
      Statement version = db_.prepare(
          "SELECT (SELECT user_version FROM pragma_user_version), "
          "(SELECT application_id FROM pragma_application_id), "
          "(SELECT count(*) FROM sqlite_master)");
      version.step();
      const std::int64_t layout = version.integer(0);
      const std::int64_t application = version.integer(1);
      const std::int64_t objects = version.integer(2);
      // This program's layout is already in place: the file is ready to use as it stands.
      if (layout == kLayoutVersion && application == kApplicationId) return true;
      // A new or empty file has no schema objects and gets the layout written in place.
      if (objects == 0) {
        createLayout();
        return true;
      }
      // A file with objects but another version or application id is left to `rebuild`.
      break;
    } catch (const SqliteError& e) {
      // A corrupt file skips the busy retry and goes straight to `rebuild`, which closes the
      // connection itself.
      if (e.corrupt()) break;
      db_.close();
      // Busy errors are retried every 5 ms until the deadline; any other error leaves the
      // catalogue closed with its message in `error_`.
      if (e.busy() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        continue;
      }
      error_ = e.what();
      return false;
    }
  }
  // Damaged, not a database, or written by another layout: start again from an empty index.
  return rebuild();
}

// The tables and the version marks are committed together, so a file that has the marks also has
// the whole layout.
void Catalogue::createLayout() {
  Transaction transaction(db_);
  db_.exec(kLayout);
  db_.exec("PRAGMA user_version = " + std::to_string(kLayoutVersion) +
           "; PRAGMA application_id = " + std::to_string(kApplicationId));
  transaction.commit();
}

// The connection is closed first so the files can be deleted. The main file and its "-wal", "-shm"
// and "-journal" companions are all removed, so no leftover log is paired with the new file;
// removal errors are ignored.
bool Catalogue::rebuild() {
  db_.close();
  std::error_code error;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    std::filesystem::path part = file_;
    part += suffix;
    std::filesystem::remove(part, error);
  }
  try {
    db_.open(file_, kBusyTimeoutMs);
    db_.exec(kConnectionSetup);
    createLayout();
    return true;
  } catch (const SqliteError& e) {
    db_.close();
    error_ = e.what();
    return false;
  }
}

// The words must be deleted first, because their subquery finds the rowids through the `devices`
// rows still present. The caller supplies the transaction.
void Catalogue::removeFile(std::int64_t id) {
  Statement words = db_.prepare(
      "DELETE FROM device_words WHERE rowid IN (SELECT id FROM devices WHERE file_id = ?)");
  words.bind(1, id).run();
  db_.prepare("DELETE FROM devices WHERE file_id = ?").bind(1, id).run();
  db_.prepare("DELETE FROM files WHERE id = ?").bind(1, id).run();
}

// Every file gets a `files` row, even a failed one or one without devices, so that it is not read
// again until its size or time changes. The reason is stored only for a failed scan.
void Catalogue::storeFile(const std::string& path, std::uintmax_t size, std::int64_t mtime,
                          const CatalogueFileScan& scan) {
  Statement file =
      db_.prepare("INSERT INTO files(path, size, mtime, kind, error) VALUES(?, ?, ?, ?, ?)");
  file.bind(1, path).bind(2, static_cast<std::int64_t>(size)).bind(3, mtime);
  file.bind(4, static_cast<std::int64_t>(scan.kind));
  if (scan.kind == CatalogueFileScan::Kind::Failed) {
    file.bind(5, scan.error);
  } else {
    file.bindNull(5);
  }
  file.run();
  const std::int64_t fileId = db_.lastInsertRowId();
  if (scan.devices.empty()) return;
  Statement device = db_.prepare(
      "INSERT INTO devices(file_id, position, vendor_id, vendor_name, type, product_code, "
      "revision, product_value, revision_value, name, group_type, group_name, modular, tx_pdos, "
      "rx_pdos, coe_objects) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  Statement words = db_.prepare(
      "INSERT INTO device_words(rowid, type, name, vendor, grp, code) VALUES(?, ?, ?, ?, ?, ?)");
  for (const CatalogueDevice& d : scan.devices) {
    device.bind(1, fileId).bind(2, std::int64_t{d.position}).bind(3, d.vendorId);
    device.bind(4, d.vendorName).bind(5, d.type).bind(6, d.productCode).bind(7, d.revision);
    if (const auto v = catalogueNumber(d.productCode)) {
      device.bind(8, std::int64_t{*v});
    } else {
      device.bindNull(8);
    }
    if (const auto v = catalogueNumber(d.revision)) {
      device.bind(9, std::int64_t{*v});
    } else {
      device.bindNull(9);
    }
    device.bind(10, d.name).bind(11, d.groupType).bind(12, d.groupName);
    device.bind(13, std::int64_t{d.modular ? 1 : 0}).bind(14, std::int64_t{d.txPdos});
    device.bind(15, std::int64_t{d.rxPdos}).bind(16, std::int64_t{d.coeObjects});
    device.run();
    // This rowid becomes the rowid of the device's row in `device_words`.
    const std::int64_t id = db_.lastInsertRowId();
    words.bind(1, id).bind(2, d.type).bind(3, d.name).bind(4, d.vendorName);
    words.bind(5, d.groupName).bind(6, codeWords(d.productCode));
    words.run();
  }
}

CatalogueRefreshReport Catalogue::refresh(const std::vector<std::filesystem::path>& folders,
                                          const CatalogueProgress& progress,
                                          const std::atomic<bool>* cancel) {
  CatalogueRefreshReport report;
  const auto cancelled = [cancel] { return cancel && cancel->load(); };
  if (!db_.isOpen()) {
    report.error = error_.empty() ? "the catalogue database is not open" : error_;
    return report;
  }
  // 1. The ESI files now under the folders.
  std::set<std::string> found;
  // Indexed files under these folders are kept although they were not seen now.
  std::vector<std::string> incomplete;  // folders not read whole: their files stay indexed
  for (const std::filesystem::path& folder : folders) {
    const std::string root = normalFolder(folder);
    std::error_code error;
    if (!std::filesystem::is_directory(root, error)) {
      report.folderProblems.push_back({folder.string(), std::filesystem::exists(root, error)
                                                            ? "is not a folder"
                                                            : "does not exist"});
      incomplete.push_back(root);
      continue;
    }
    std::filesystem::recursive_directory_iterator it(
        root, std::filesystem::directory_options::skip_permission_denied, error);
    if (error) {
      report.folderProblems.push_back({folder.string(), "cannot be read: " + error.message()});
      incomplete.push_back(root);
      continue;
    }
    // A walk error ends the walk: files found before it stay in `found`, and the folder is marked
    // incomplete. Cancelling during the walk returns before the database has been changed.
    for (const std::filesystem::recursive_directory_iterator end; it != end; it.increment(error)) {
      if (error) break;
      if (cancelled()) {
        report.cancelled = true;
        return report;
      }
      std::error_code typeError;
      // The type check uses its own error code, so an entry whose type cannot be read is skipped
      // without ending the walk.
      if (isEsiFileName(it->path()) && it->is_regular_file(typeError)) {
        found.insert(it->path().lexically_normal().string());
      }
    }
    if (error) {
      report.folderProblems.push_back({folder.string(), "cannot be read: " + error.message()});
      incomplete.push_back(root);
    }
  }

  // Kept because `run` resets the report, so a second run after a rebuild starts from zero counts
  // but still lists the folder problems.
  const std::vector<CatalogueRefreshReport::Failure> folderProblems = report.folderProblems;
  const auto run = [&]() {
    report = CatalogueRefreshReport();
    report.folderProblems = folderProblems;
    // 2. What the index holds, and what must be read again.
    struct Known {
      std::int64_t id;
      std::int64_t size;
      std::int64_t mtime;
    };
    std::unordered_map<std::string, Known> known;
    {
      Statement s = db_.prepare("SELECT id, path, size, mtime FROM files");
      while (s.step())
        known.emplace(s.text(1), Known{s.integer(0), s.integer(2), s.integer(3)});
    }
    struct ToRead {
      std::string path;
      std::uintmax_t size;
      std::int64_t mtime;
    };
    std::vector<ToRead> toRead;
    for (const std::string& path : found) {
      std::error_code error;
      const std::uintmax_t size = std::filesystem::file_size(path, error);
      // When the size cannot be read, the time is not read either and the modification time is 0;
      // the `!error` test below then forces a reread, storing size 0.
      const std::filesystem::file_time_type time =
          error ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(path, error);
      const std::int64_t mtime = error ? 0 : modificationTime(time);
      const auto it = known.find(path);
      if (it != known.end() && !error && it->second.size == static_cast<std::int64_t>(size) &&
          it->second.mtime == mtime) {
        ++report.filesUnchanged;
      } else {
        toRead.push_back({path, error ? 0 : size, mtime});
      }
    }
    // 3. Files no longer under the folders leave the index.
    {
      std::vector<std::int64_t> gone;
      for (const auto& entry : known) {
        // A named reference, not a structured binding: lambdas capture it with every compiler
        // the project builds with (the fuzz build uses clang).
        const std::string& path = entry.first;
        // A file is kept when it was found now, or when it lies under a folder that could not be
        // read whole.
        if (found.count(path) != 0) continue;
        if (std::any_of(incomplete.begin(), incomplete.end(),
                        [&path](const std::string& f) { return isUnder(path, f); }))
          continue;
        gone.push_back(entry.second.id);
      }
      if (!gone.empty()) {
        Transaction transaction(db_);
        for (const std::int64_t id : gone)
          removeFile(id);
        transaction.commit();
        report.filesRemoved = static_cast<int>(gone.size());
      }
    }
    // 4. New and changed files, read outside the transaction and stored in batches.
    const int total = static_cast<int>(toRead.size());
    std::size_t next = 0;
    // Example: 130 files are stored in batches of 64, 64 and 2. Scanning happens before each
    // transaction, so the write lock is held only while storing. When the refresh is cancelled
    // partway through a batch, the files already scanned are still committed.
    while (next < toRead.size() && !report.cancelled) {
      std::vector<std::pair<const ToRead*, CatalogueFileScan>> batch;
      while (next < toRead.size() && static_cast<int>(batch.size()) < kFilesPerTransaction) {
        if (cancelled()) {
          report.cancelled = true;
          break;
        }
        const ToRead& file = toRead[next++];
        if (progress) progress(static_cast<int>(next) - 1, total, file.path);
        batch.emplace_back(&file, scanEsiFile(file.path));
      }
      Transaction transaction(db_);
      for (const auto& [file, scan] : batch) {
        // By path, inside the transaction: another program sharing the file may have stored
        // this file since the list of known files was read.
        Statement existing = db_.prepare("SELECT id FROM files WHERE path = ?");
        existing.bind(1, file->path);
        // An id of 0 is taken to mean that no row exists for this path.
        const std::int64_t stored = existing.step() ? existing.integer(0) : 0;
        existing.reset();
        if (stored != 0) removeFile(stored);
        storeFile(file->path, file->size, file->mtime, scan);
        ++report.filesRead;
        if (scan.kind == CatalogueFileScan::Kind::Failed)
          report.failures.push_back({file->path, scan.error});
      }
      transaction.commit();
    }
    // The final call reports total of total with an empty file name, and it is skipped after a
    // cancel.
    if (progress && !report.cancelled) progress(total, total, std::string());
    report.devices = deviceCount();
  };

  // A corrupt error leads to one rebuild and one more run over the empty index, which reads every
  // found file again. Any error in that second run, or any other exception, ends in
  // `report.error`.
  try {
    try {
      run();
    } catch (const SqliteError& e) {
      if (!e.corrupt()) throw;
      // The file was damaged under us: rebuild it and index everything again.
      if (!rebuild()) {
        report.error = error_;
        return report;
      }
      run();
    }
  } catch (const std::exception& e) {
    report.error = e.what();
  }
  return report;
}

std::vector<CatalogueEntry> Catalogue::search(const std::string& text, int limit) {
  std::vector<CatalogueEntry> result;
  // A closed database or a limit of zero or less gives an empty list without running a query.
  if (!db_.isOpen() || limit <= 0) return result;
  try {
    const std::string match = catalogueMatchQuery(text);
    // A text with no word characters, such as only blanks or punctuation, gives an empty query and
    // lists every device.
    if (match.empty()) {
      Statement s = db_.prepare(std::string("SELECT ") + kDeviceColumns +
                                " FROM devices d JOIN files f ON f.id = d.file_id "
                                "ORDER BY d.vendor_name, d.group_name, d.type, "
                                "d.revision_value DESC, f.path, d.position LIMIT ?");
      s.bind(1, std::int64_t{limit});
      while (s.step())
        result.push_back(readEntry(s));
      return result;
    }
    // Ranked by BM25 with the order name and the product code weighing most; an order name
    // equal to the whole text comes first; newer revisions of one device before older ones.
    Statement s = db_.prepare(
        std::string("SELECT ") + kDeviceColumns +
        " FROM device_words w JOIN devices d ON d.id = w.rowid JOIN files f ON f.id = d.file_id "
        "WHERE device_words MATCH ? "
        "ORDER BY (lower(d.type) = lower(?)) DESC, "
        "bm25(device_words, 10.0, 2.0, 1.0, 1.0, 10.0), d.type, d.revision_value DESC, "
        "f.path, d.position LIMIT ?");
    // The second parameter is compared to the order name with both sides lowercased, after
    // trimming the text. bm25 gives lower scores to better matches, so the ascending order puts
    // them first. Its weights follow the column order type, name, vendor, group, code.
    s.bind(1, match).bind(2, trim(text)).bind(3, std::int64_t{limit});
    while (s.step())
      result.push_back(readEntry(s));
  } catch (const SqliteError&) {
    // An SQL error, for example from a MATCH the parser rejects, gives an empty list rather than a
    // partial one.
    result.clear();
  }
  return result;
}

// Returns 0 both when the database is closed or fails and when the index is empty.
int Catalogue::deviceCount() {
  if (!db_.isOpen()) return 0;
  try {
    Statement s = db_.prepare("SELECT count(*) FROM devices");
    return s.step() ? static_cast<int>(s.integer(0)) : 0;
  } catch (const SqliteError&) {
    return 0;
  }
}

}  // namespace quillon
