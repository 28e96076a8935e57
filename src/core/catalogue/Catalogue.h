#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/catalogue/CatalogueScan.h"
#include "core/catalogue/SqliteDb.h"

// The device catalogue: every device of every ESI file under the catalogue folders, kept in
// an SQLite database file with a full-text index, so that a device is found by its order
// name, the words of its name, its product code or its vendor without knowing its file.
namespace quillon {

// The name of the catalogue database file, in the program folder.
inline constexpr const char* kCatalogueFileName = "QuillonCatalogue.sqlite";

// One device of the index: where it is (file and position) and what the catalogue knows.
struct CatalogueEntry {
  std::string file;  // full path of the ESI file
  CatalogueDevice device;
};

// What one refresh of the index did.
struct CatalogueRefreshReport {
  struct Failure {
    std::string file;
    std::string reason;
  };
  int filesRead = 0;                    // read now: new or changed
  int filesUnchanged = 0;               // same path, size and modification time: not read again
  int filesRemoved = 0;                 // no longer under the folders: left the index
  int devices = 0;                      // devices in the index after the refresh
  std::vector<Failure> failures;        // files read now that could not be indexed
  std::vector<Failure> folderProblems;  // folders that do not exist or cannot be read
  bool cancelled = false;
  std::string error;  // the database could not be used; empty when it could
};

// Progress of a refresh: files done of the files to read, and the file at hand.
using CatalogueProgress = std::function<void(int done, int total, const std::string& file)>;

// The catalogue database. Each object holds its own connection; several objects (threads,
// programs) may use the same file at once: SQLite locks it, and a writer waits for another
// (busy timeout) instead of failing. Nothing throws out of this class.
class Catalogue {
 public:
  // The database layout this program writes; a file of another layout is rebuilt.
  static constexpr int kLayoutVersion = 1;
  static constexpr int kBusyTimeoutMs = 10000;

  Catalogue() = default;

  // Opens the database file `file`, creating it when missing, and rebuilding it (empty) when
  // it is damaged, not a database, or of another layout. False with `error()` when it cannot
  // be used at all.
  bool open(const std::filesystem::path& file);
  bool isOpen() const { return db_.isOpen(); }
  const std::string& error() const { return error_; }

  // Brings the index up to date with the ESI files (*.xml, any case, recursively) under
  // `folders`: new and changed files are read, unchanged ones are not, files no longer found
  // leave the index (except under a folder that could not be read), files that fail are
  // recorded with their reason and not read again until they change. Module description
  // files are recorded without devices. Work is committed in transactions of whole files,
  // so a cancelled or interrupted refresh leaves a consistent index. `cancel`, when set,
  // stops the refresh at the next file.
  CatalogueRefreshReport refresh(const std::vector<std::filesystem::path>& folders,
                                 const CatalogueProgress& progress = {},
                                 const std::atomic<bool>* cancel = nullptr);

  // The devices that match `text`, best matches first, at most `limit`: every word of the
  // text must match the start of a word of the order name, the name, the group or the
  // vendor, or (for a number in the forms "#x1D43052", "0x1D43052" or "30683218") the
  // product code. An empty text lists every device by vendor, group, order name and
  // revision (newest first).
  std::vector<CatalogueEntry> search(const std::string& text, int limit = 200);

  // The number of devices in the index.
  int deviceCount();

 private:
  void createLayout();
  bool rebuild();
  void removeFile(std::int64_t id);
  void storeFile(const std::string& path, std::uintmax_t size, std::int64_t mtime,
                 const CatalogueFileScan& scan);

  std::filesystem::path file_;
  sqlite::Database db_;
  std::string error_;
};

// The words of a search text as an FTS5 query (each word a prefix term; a number word also
// matches the product code of that value). Empty when the text has no word.
std::string catalogueMatchQuery(const std::string& text);

}  // namespace quillon
