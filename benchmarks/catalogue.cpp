// The device catalogue over the public ESI files of the test data: the time to index them from
// cold against the time pugixml needs just to parse the same files (target: at most 1.5 times),
// a second refresh with nothing changed (target: under 50 ms), and a search (target: under
// 5 ms). Each figure is the fastest of several rounds, the cases alternating round by round so
// a busy machine disturbs them alike. Peak memory shows that no decoded tree is kept.
#include "core/catalogue/Catalogue.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include <pugixml.hpp>

#include "core/text/TextUtil.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long peakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void removeDatabase(const fs::path& file) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    std::error_code error;
    fs::remove(fs::path(file.string() + suffix), error);
  }
}

}  // namespace

int main() {
  const fs::path corpus = fs::path(QUILLON_TESTDATA_DIR) / "esi";
  std::vector<fs::path> files;
  std::uintmax_t bytes = 0;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    if (entry.is_regular_file() &&
        quillon::equalsIgnoreAsciiCase(entry.path().extension().string(), ".xml")) {
      files.push_back(entry.path());
      bytes += entry.file_size();
    }
  }
  const fs::path db = fs::temp_directory_path() /
                      ("quillon_catalogue_bench_" + std::to_string(::getpid()) + ".sqlite");
  const std::vector<std::string> queries = {"EL3602",   "#x0E123052", "digital input",
                                            "Beckhoff", "EL",         "servo drive"};
  constexpr int kRounds = 10;
  double parse = 1e30, cold = 1e30, warm = 1e30, search = 1e30;
  int devices = 0;
  std::size_t found = 0;
  const long peakBefore = peakKiB();
  for (int round = 0; round < kRounds; ++round) {
    auto t = Clock::now();
    for (const fs::path& file : files) {
      pugi::xml_document doc;
      doc.load_file(file.c_str());
    }
    parse = std::min(parse, msSince(t));

    removeDatabase(db);
    t = Clock::now();
    {
      quillon::Catalogue catalogue;
      catalogue.open(db);
      devices = catalogue.refresh({corpus}).devices;
    }
    cold = std::min(cold, msSince(t));

    t = Clock::now();
    quillon::Catalogue catalogue;
    catalogue.open(db);
    const quillon::CatalogueRefreshReport again = catalogue.refresh({corpus});
    warm = std::min(warm, msSince(t));
    if (again.filesRead != 0) std::printf("warning: the second refresh read files\n");

    t = Clock::now();
    found = 0;
    for (const std::string& q : queries)
      found += catalogue.search(q, 200).size();
    search = std::min(search, msSince(t) / static_cast<double>(queries.size()));
  }
  removeDatabase(db);

  std::printf("ESI files: %zu (%.1f MiB), devices indexed: %d, search results: %zu\n", files.size(),
              static_cast<double>(bytes) / (1024.0 * 1024.0), devices, found);
  std::printf("fastest of %d rounds:\n", kRounds);
  std::printf("  pugixml parse only      %8.1f ms\n", parse);
  std::printf("  cold index              %8.1f ms   ratio to parse %.2f (target <= 1.5)\n", cold,
              cold / parse);
  std::printf("  second run, no change   %8.2f ms   (target < 50)\n", warm);
  std::printf("  search, mean of %zu      %8.3f ms   (target < 5)\n", queries.size(), search);
  std::printf("peak memory %ld KiB (before the rounds %ld KiB)\n", peakKiB(), peakBefore);
  return 0;
}
