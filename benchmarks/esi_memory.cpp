// Memory of 100 slave models over the 5 largest (multi-megabyte) ESI files of the test data:
// each file is decoded once and its tree shared, so the models should need at most 1.5 times
// the memory of the 5 decoded trees. Prints the heap in use, the resident and peak resident
// sizes, and the number of decodes.
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <string>
#include <vector>

#include "EsiCorpusFiles.h"
#include "core/esi/EsiFile.h"

namespace {

// Bytes of heap in use.
double heapMiB() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// A "VmRSS" or "VmHWM" (peak) line of /proc/self/status, in MiB.
double statusMiB(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024.0;
  }
  return 0;
}

}  // namespace

int main() {
  using namespace quillon;
  const std::vector<std::filesystem::path> files = bench::largestEsiFiles(5);
  if (files.size() < 5) {
    std::fprintf(stderr, "esi_memory: fewer than 5 ESI files in %s\n", QUILLON_TESTDATA_DIR);
    return 1;
  }
  malloc_trim(0);
  const double heap0 = heapMiB();
  const double rss0 = statusMiB("VmRSS");

  // The 5 decoded trees alone, kept by the cache.
  EsiCache cache;
  std::vector<std::shared_ptr<const TEtherCATInfo>> trees;
  for (const std::filesystem::path& file : files) {
    trees.push_back(cache.get(file, file.parent_path()).tree);
    std::printf("  %-28s %8.1f KiB, %3zu devices\n", file.filename().string().c_str(),
                static_cast<double>(std::filesystem::file_size(file)) / 1024.0,
                trees.back()->DeviceCount());
  }
  malloc_trim(0);
  const double heapTrees = heapMiB() - heap0;
  const double rssTrees = statusMiB("VmRSS") - rss0;
  const double peakTrees = statusMiB("VmHWM");

  // 100 slave models, spread over the files and over their devices, each prepared.
  std::vector<TESI_File> slaves;
  for (std::size_t i = 0; i < 100; ++i) {
    const std::filesystem::path& file = files[i % files.size()];
    TESI_File slave;
    slave.DecodeESI(file, file.parent_path(), &cache);
    slave.DeviceIndex = static_cast<int>(i / files.size()) % slave.DeviceCount();
    slave.PrepareDevice();
    slaves.push_back(std::move(slave));
  }
  trees.clear();  // from here on only the models hold the trees
  malloc_trim(0);
  const double heapModels = heapMiB() - heap0;
  const double rssModels = statusMiB("VmRSS") - rss0;
  const double peakModels = statusMiB("VmHWM");

  std::size_t coe = 0;
  std::size_t entries = 0;
  for (const TESI_File& slave : slaves) {
    coe += slave.COE_Objects_List.size();
    entries +=
        static_cast<std::size_t>(slave.GetPDInputEntryNum(true) + slave.GetPDOutputEntryNum(true));
  }
  std::printf("\n100 slave models: %zu CoE objects, %zu process data entries in all\n", coe,
              entries);
  std::printf("Decodes: %zu for %zu files\n", cache.decodeCount(), files.size());
  std::printf("%-34s %10s %10s\n", "", "heap MiB", "RSS MiB");
  std::printf("%-34s %10.1f %10.1f\n", "5 decoded trees", heapTrees, rssTrees);
  std::printf("%-34s %10.1f %10.1f\n", "100 slave models (trees included)", heapModels, rssModels);
  std::printf("%-34s %10.2f %10.2f\n", "ratio (target <= 1.50)", heapModels / heapTrees,
              rssModels / rssTrees);
  std::printf("Peak RSS of the process: %.1f MiB after the trees, %.1f MiB after the models\n",
              peakTrees, peakModels);
  return 0;
}
