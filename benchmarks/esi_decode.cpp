// Time of DecodeESI against a plain XML load of the same file, for the three largest ESI files
// of the test data: DecodeESI should take at most twice the plain load. Google Benchmark
// measures each case in several repetitions; the ratios to the plain load are printed at the
// end, from the fastest repetition (the least disturbed one on a shared machine) and from the
// median.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include "EsiCorpusFiles.h"
#include "core/esi/EsiFile.h"

namespace {

using quillon::TESI_File;

// statistic ("min", "median") -> file -> case -> nanoseconds per iteration
std::map<std::string, std::map<std::string, std::map<std::string, double>>> g_nanoseconds;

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

// Keeps each case's aggregates for the ratio table.
class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string name = run.run_name.function_name;
      const std::size_t slash = name.find('/');
      if (run.run_type == Run::RT_Aggregate && slash != std::string::npos) {
        g_nanoseconds[run.aggregate_name][name.substr(slash + 1)][name.substr(0, slash)] =
            run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const auto files = quillon::bench::largestEsiFiles(3);
  const auto setUp = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)
        ->Repetitions(8)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", [](const std::vector<double>& v) {
          return *std::min_element(v.begin(), v.end());
        });
  };
  for (const std::filesystem::path& file : files) {
    const std::string name = file.filename().string();
    setUp(benchmark::RegisterBenchmark(("PlainLoad/" + name).c_str(), PlainLoad, file));
    setUp(benchmark::RegisterBenchmark(("DecodeESI/" + name).c_str(), DecodeESI, file));
    setUp(benchmark::RegisterBenchmark(("DecodeAndPrepareAll/" + name).c_str(), DecodeAndPrepareAll,
                                       file));
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  for (const char* statistic : {"min", "median"}) {
    std::printf("\n%-7s %-32s %9s %10s %9s %12s %11s\n", statistic, "file (size)", "load ms",
                "decode ms", "+prep ms", "decode/load", "+prep/load");
    for (const std::filesystem::path& file : files) {
      const std::string name = file.filename().string();
      auto& t = g_nanoseconds[statistic][name];
      if (!t.count("PlainLoad") || !t.count("DecodeESI")) continue;
      const double load = t["PlainLoad"];
      const std::string label =
          name + " (" + std::to_string(std::filesystem::file_size(file) / 1024) + " KiB)";
      std::printf("%-7s %-32s %9.2f %10.2f %9.2f %12.2f %11.2f\n", "", label.c_str(), load / 1e6,
                  t["DecodeESI"] / 1e6, t["DecodeAndPrepareAll"] / 1e6, t["DecodeESI"] / load,
                  t["DecodeAndPrepareAll"] / load);
    }
  }
  // The same cases alternating round by round, so a busy machine disturbs both alike; the
  // fastest round of each.
  std::printf("\n%-40s %9s %10s %12s\n", "interleaved, fastest of 40 rounds", "load ms",
              "decode ms", "decode/load");
  for (const std::filesystem::path& file : files) {
    double load = 1e30;
    double decode = 1e30;
    for (int round = 0; round < 40; ++round) {
      const auto t0 = std::chrono::steady_clock::now();
      {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_file(file.c_str()));
      }
      const auto t1 = std::chrono::steady_clock::now();
      {
        TESI_File slave;
        benchmark::DoNotOptimize(slave.DecodeESI(file, file.parent_path()));
      }
      const auto t2 = std::chrono::steady_clock::now();
      load = std::min(load, std::chrono::duration<double, std::milli>(t1 - t0).count());
      decode = std::min(decode, std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    std::printf("%-40s %9.2f %10.2f %12.2f\n", file.filename().string().c_str(), load, decode,
                decode / load);
  }
  std::printf("Target: decode/load <= 2.00\n");
  return 0;
}
