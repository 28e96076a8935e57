// The EtherCAT master editor.
//  - Its CoE grid over the largest CoE object list of the test data (a device of
//    "Beckhoff EL69xx.xml" with more than 15000 objects): the time to build its table model
//    and show it (first paint of the grid), and the time to paint the grid after a scroll
//    step. The grid should fill well under a tenth of a second and a scroll step should paint
//    in a few milliseconds.
//  - Opening a line of 100 slaves over the 5 largest ESI files: reading EtherCAT_Master.xml
//    with every file decoded afresh (the first opening of a run) and with the editor's cache
//    of decoded files (every later opening), which decodes nothing again. Both include
//    reading the document itself, which holds every CoE object of every slave and so grows
//    with the dictionaries of the devices (hundreds of megabytes for this line).
//  - The unsaved-changes test of that line: the fingerprint of the document OK would write.
// Runs on the offscreen platform unless another one is chosen.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <QApplication>
#include <QPixmap>
#include <QScrollBar>
#include <QTableView>
#include <benchmark/benchmark.h>

#include "EsiCorpusFiles.h"
#include "core/esi/DeviceChoice.h"
#include "core/esi/EsiCache.h"
#include "core/esi/EsiFile.h"
#include "core/ethercat/ConfigurationDocument.h"
#include "core/shell/AppState.h"
#include "gui/ethercat/EtherCATGridModels.h"

namespace {

using quillon::AppState;
using quillon::TESI_File;
using quillon::gui::CoeObjectModel;

// The slave with the most CoE objects among the devices of the file.
TESI_File largestCoeSlave() {
  const std::filesystem::path file =
      std::filesystem::path(QUILLON_TESTDATA_DIR) / "esi" / "Beckhoff EL69xx.xml";
  TESI_File decoded;
  decoded.DecodeESI(file, file.parent_path());
  TESI_File best;
  for (int d = 0; d < decoded.DeviceCount(); ++d) {
    TESI_File slave = decoded;
    slave.DeviceIndex = d;
    slave.PrepareDevice();
    if (slave.COE_Objects_List.size() > best.COE_Objects_List.size()) best = slave;
  }
  return best;
}

struct Fixture {
  AppState state;
  std::vector<std::string> hints = std::vector<std::string>(16, "hint");
  std::vector<TESI_File> devList;
};

Fixture& fixture() {
  static Fixture f = [] {
    Fixture made;
    made.devList.push_back(largestCoeSlave());
    return made;
  }();
  return f;
}

// Builds the model and the grid, shows the slave and paints the grid once.
void CoeGridFill(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    CoeObjectModel model(f.state, f.devList, f.hints, nullptr);
    QTableView grid;
    grid.resize(1130, 330);
    quillon::gui::setUpEditorGrid(grid, f.state);
    grid.setModel(&model);
    model.showSlave(0);
    grid.show();
    benchmark::DoNotOptimize(grid.grab());
  }
  state.counters["objects"] = static_cast<double>(f.devList[0].COE_Objects_List.size());
}

// Paints the shown grid after moving its scroll bar by one page, all the way down and back.
void CoeGridScrollStep(benchmark::State& state) {
  Fixture& f = fixture();
  CoeObjectModel model(f.state, f.devList, f.hints, nullptr);
  QTableView grid;
  grid.resize(1130, 330);
  quillon::gui::setUpEditorGrid(grid, f.state);
  grid.setModel(&model);
  model.showSlave(0);
  grid.show();
  QScrollBar* bar = grid.verticalScrollBar();
  int direction = 1;
  for (auto _ : state) {
    int next = bar->value() + direction * bar->pageStep() * 37;
    if (next >= bar->maximum() || next <= bar->minimum()) direction = -direction;
    bar->setValue(next);
    benchmark::DoNotOptimize(grid.grab());
  }
}

// A project folder with a line of 100 slaves, 20 of each of the 5 largest ESI files.
struct Line {
  std::filesystem::path folder;
  std::filesystem::path document;
  std::filesystem::path esiFolder;
  std::size_t files = 0;
};

const Line& line100() {
  static const Line line = [] {
    Line made;
    made.folder = std::filesystem::temp_directory_path() / "quillon_bench_line100";
    std::filesystem::remove_all(made.folder);
    made.esiFolder = made.folder / "ESI_Files";
    made.document = made.folder / quillon::kEtherCatMasterFileName;
    std::filesystem::create_directories(made.esiFolder);
    std::vector<TESI_File> slaves;
    const std::vector<std::filesystem::path> files = quillon::bench::largestEsiFiles(5);
    made.files = files.size();
    quillon::EsiCache cache;
    for (const std::filesystem::path& file : files) {
      const std::filesystem::path copy = made.esiFolder / file.filename();
      std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
      for (int k = 0; k < 20; ++k) {
        std::optional<TESI_File> slave = quillon::loadSlaveFromEsiFile(
            copy, made.esiFolder,
            [k](const auto& rows) { return k % static_cast<int>(rows.size()); }, &cache);
        if (slave) slaves.push_back(std::move(*slave));
      }
    }
    quillon::Save_Configuration(made.document, slaves);
    std::printf("line: %zu slaves over %zu files, EtherCAT_Master.xml %.1f MB\n", slaves.size(),
                made.files, static_cast<double>(std::filesystem::file_size(made.document)) / 1e6);
    return made;
  }();
  return line;
}

void OpenLine100Cold(benchmark::State& state) {
  const Line& line = line100();
  for (auto _ : state) {
    quillon::EsiCache cache;
    benchmark::DoNotOptimize(quillon::Load_Configuration(line.document, line.esiFolder, &cache));
    state.counters["decodes"] = static_cast<double>(cache.decodeCount());
  }
}

void OpenLine100Warm(benchmark::State& state) {
  const Line& line = line100();
  quillon::EsiCache cache;
  // The slaves of the previous opening keep the trees alive, as the editor's list does.
  std::vector<TESI_File> shown = quillon::Load_Configuration(line.document, line.esiFolder, &cache);
  const std::size_t before = cache.decodeCount();
  for (auto _ : state) {
    shown = quillon::Load_Configuration(line.document, line.esiFolder, &cache);
    benchmark::DoNotOptimize(shown);
  }
  state.counters["decodes"] = static_cast<double>(cache.decodeCount() - before);
}

// Whether the line has unsaved changes (Cancel, Escape, the close box): the document OK would
// write, reduced to a fingerprint as it is produced, against the one taken when it opened.
void UnsavedChangesLine100(benchmark::State& state) {
  const Line& line = line100();
  quillon::EsiCache cache;
  const std::vector<TESI_File> shown =
      quillon::Load_Configuration(line.document, line.esiFolder, &cache);
  for (auto _ : state)
    benchmark::DoNotOptimize(quillon::configurationFingerprint(shown));
}

BENCHMARK(OpenLine100Cold)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);
BENCHMARK(OpenLine100Warm)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);
BENCHMARK(UnsavedChangesLine100)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);
BENCHMARK(CoeGridFill)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(CoeGridScrollStep)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  std::printf("CoE objects of the largest list: %zu\n",
              fixture().devList[0].COE_Objects_List.size());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(line100().folder);
  return 0;
}
