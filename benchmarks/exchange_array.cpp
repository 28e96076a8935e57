// The exchange-array workbench over a line of 200 slaves taken from the largest Beckhoff ESI
// files of the test data (devices taken in turn, default process data, two CoE objects of each
// slave exchanged). The fitting line passes over devices whose data would take more than their
// share of the 2000 bytes, so that the whole line fits; the full line takes every device and
// does not fit (its placement is worked out in full, then refused):
//  - building the exchange-array model with its findings (conflicts, data past the end,
//    duplicate node addresses) and the summary of the map, on the placed line;
//  - placing every datum of the line again (automatic placement, nothing kept);
//  - opening the map: its table model rebuilt from the line, shown in a grid and painted once.
// The aim: model and placement well under 10 ms each, the map under 50 ms.
// Runs on the offscreen platform unless another one is chosen.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QHeaderView>
#include <QPixmap>
#include <QTableView>
#include <benchmark/benchmark.h>

#include "EsiCorpusFiles.h"
#include "core/esi/DeviceChoice.h"
#include "core/esi/EsiCache.h"
#include "core/ethercat/ExchangeArray.h"
#include "core/ethercat/ExchangePlacement.h"
#include "core/shell/MessageList.h"
#include "gui/ethercat/ExchangeArrayModel.h"

namespace {

using quillon::TESI_File;

constexpr int kSlaves = 200;

// A line of 200 slaves, placed once. `fitting`: only devices whose data take no more than
// their share of the array; else every device in turn (the line then does not fit: its
// placement is worked out in full and refused).
std::vector<TESI_File> makeLine(bool fitting) {
  {
    std::vector<std::filesystem::path> files;
    for (const std::filesystem::path& file : quillon::bench::largestEsiFiles(30)) {
      if (file.filename().string().rfind("Beckhoff", 0) == 0) files.push_back(file);
      if (files.size() == 5) break;
    }
    quillon::EsiCache cache;
    std::vector<TESI_File> made;
    int passedOver = 0;
    for (int k = 0; static_cast<int>(made.size()) < kSlaves && !files.empty() && k < 100000; ++k) {
      const std::filesystem::path& file = files[static_cast<std::size_t>(k) % files.size()];
      std::optional<TESI_File> slave = quillon::loadSlaveFromEsiFile(
          file, file.parent_path(),
          [k](const auto& rows) { return (k / 5) % static_cast<int>(rows.size()); }, &cache);
      if (!slave) continue;
      slave->NodeAddress = std::to_string(made.size() + 1);
      int enabled = 0;
      for (std::size_t i = 0; i < slave->COE_Objects_List.size() && enabled < 2; ++i) {
        quillon::TCOE_Object object = slave->COE_Objects_List[i];
        if (!quillon::coeAccessReads(object.Access) && !quillon::coeAccessWrites(object.Access))
          continue;
        if (object.BitLength != "8" && object.BitLength != "16") continue;
        object.Enable = true;
        slave->COE_Objects_List.Set(i, object);
        ++enabled;
      }
      std::int64_t bits = 0;
      const std::vector<TESI_File> one{*slave};
      for (const quillon::ExchangeDatum& datum : quillon::exchangeData(one))
        bits += (datum.bitLength + 7) / 8 * 8;
      if (fitting && bits > 9 * 8) {
        ++passedOver;
        continue;
      }
      made.push_back(std::move(*slave));
    }
    std::printf("%s line: devices passed over (too much data for a share of the array): %d\n",
                fitting ? "fitting" : "full", passedOver);
    const quillon::PlacementResult placed = quillon::placeExchangeData(made);
    const quillon::ExchangeModel model = quillon::buildExchangeModel(made);
    std::printf(
        "line: %zu slaves over %zu files, %zu data; placement %s (%d placed, %d bytes "
        "missing), %d input and %d output bytes\n",
        made.size(), files.size(), model.data.size(), placed.fits ? "fits" : "does not fit",
        placed.placed, placed.missingBytes, placed.inputBytes, placed.outputBytes);
    return made;
  }
}

std::vector<TESI_File>& line200() {
  static std::vector<TESI_File> line = makeLine(true);
  return line;
}

std::vector<TESI_File>& fullLine200() {
  static std::vector<TESI_File> line = makeLine(false);
  return line;
}

void ModelAndFindings(benchmark::State& state) {
  const std::vector<TESI_File>& line = state.range(0) ? fullLine200() : line200();
  for (auto _ : state) {
    const quillon::ExchangeModel model = quillon::buildExchangeModel(line);
    benchmark::DoNotOptimize(model.summary());
    state.counters["data"] = static_cast<double>(model.data.size());
    state.counters["findings"] = static_cast<double>(model.conflicts.size() + model.pastEnd.size() +
                                                     model.duplicateNodeAddresses.size());
  }
}

void AutoPlace(benchmark::State& state) {
  std::vector<TESI_File>& line = state.range(0) ? fullLine200() : line200();
  quillon::PlacementOptions everything;
  everything.keepFilled = false;
  for (auto _ : state) {
    const quillon::PlacementResult result = quillon::placeExchangeData(line, everything);
    state.counters["placed"] = result.placed;
  }
}

void MapOpen(benchmark::State& state) {
  const std::vector<TESI_File>& line = line200();
  const quillon::MessageList messages;
  for (auto _ : state) {
    quillon::gui::ExchangeArrayModel model(messages);
    QTableView grid;
    grid.resize(740, 480);
    grid.setItemDelegate(new quillon::gui::ExchangeArrayDelegate(&grid));
    grid.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid.verticalHeader()->setDefaultSectionSize(20);
    grid.horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid.setModel(&model);
    model.rebuild(line);
    grid.show();
    benchmark::DoNotOptimize(grid.grab());
  }
}

// Argument 0: the fitting line; 1: the full line.
BENCHMARK(ModelAndFindings)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(AutoPlace)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(MapOpen)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  line200();
  fullLine200();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
