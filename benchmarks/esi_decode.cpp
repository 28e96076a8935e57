// Time of DecodeESI against a plain XML load of the same file, for the three largest ESI files
// of the test data: DecodeESI should take at most twice the plain load. Google Benchmark
// measures each case; the ratios to the plain load are printed at the end.
#include <cstdio>
#include <map>
#include <string>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include "EsiCorpusFiles.h"
#include "core/esi/EsiFile.h"

namespace {

using quillon::TESI_File;

std::map<std::string, std::map<std::string, double>> g_nanoseconds;  // file -> case -> ns

void PlainLoad(benchmark::State& state, std::filesystem::path file) {
  for (auto _ : state) {
    pugi::xml_document doc;
    benchmark::DoNotOptimize(doc.load_file(file.c_str()));
  }
}

void DecodeESI(benchmark::State& state, std::filesystem::path file) {
  for (auto _ : state) {
    TESI_File slave;
    benchmark::DoNotOptimize(slave.DecodeESI(file, file.parent_path()));
  }
}

void DecodeAndPrepareAll(benchmark::State& state, std::filesystem::path file) {
  for (auto _ : state) {
    TESI_File decoded;
    decoded.DecodeESI(file, file.parent_path());
    for (int d = 0; d < decoded.DeviceCount(); ++d) {
      TESI_File slave = decoded;
      slave.DeviceIndex = d;
      benchmark::DoNotOptimize(slave.PrepareDevice());
    }
  }
}

// Keeps each case's time per iteration for the ratio table.
class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string name = run.benchmark_name();
      const std::size_t slash = name.find('/');
      if (run.run_type == Run::RT_Iteration && slash != std::string::npos) {
        g_nanoseconds[name.substr(slash + 1)][name.substr(0, slash)] =
            run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const auto files = quillon::bench::largestEsiFiles(3);
  for (const std::filesystem::path& file : files) {
    const std::string name = file.filename().string();
    benchmark::RegisterBenchmark(("PlainLoad/" + name).c_str(), PlainLoad, file)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("DecodeESI/" + name).c_str(), DecodeESI, file)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("DecodeAndPrepareAll/" + name).c_str(), DecodeAndPrepareAll, file)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\n%-28s %10s %10s %10s %14s %14s\n", "file (size)", "load ms", "decode ms",
              "+prep ms", "decode/load", "+prep/load");
  for (const std::filesystem::path& file : files) {
    const std::string name = file.filename().string();
    auto& t = g_nanoseconds[name];
    if (!t.count("PlainLoad") || !t.count("DecodeESI")) continue;
    const double load = t["PlainLoad"];
    const std::string label =
        name + " (" + std::to_string(std::filesystem::file_size(file) / 1024) + " KiB)";
    std::printf("%-28s %10.2f %10.2f %10.2f %14.2f %14.2f\n", label.c_str(), load / 1e6,
                t["DecodeESI"] / 1e6, t["DecodeAndPrepareAll"] / 1e6, t["DecodeESI"] / load,
                t["DecodeAndPrepareAll"] / load);
  }
  std::printf("Target: decode/load <= 2.00\n");
  return 0;
}
