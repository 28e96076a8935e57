// Time and peak memory of resave, check and build-images on a generated line of 100 slaves
// over the largest ESI files of the test data, each against document_floor (the XML library
// alone parsing the document and the ESI files it names, and writing the document back). The
// four programs run as child processes, interleaved, several rounds; the median time and the
// largest peak resident size of each are printed with their ratios to the floor. Then a line
// of 30 slaves is built with one add-slave call and timed against one resave of it.
//
// Usage: document_ratio [SLAVES [ROUNDS]]   (defaults 100 and 5)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "EsiCorpusFiles.h"
#include "core/esi/EsiFile.h"
#include "core/ethercat/ConfigurationDocument.h"

namespace fs = std::filesystem;

namespace {

struct Run {
  double seconds = 0;
  double peakMiB = 0;
  int exitCode = -1;
};

// Runs `argv` with its output discarded; its wall time and peak resident size.
Run runChild(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (!std::freopen("/dev/null", "w", stdout)) _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  Run run;
  int status = 0;
  struct rusage usage {};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// A project of `count` slaves spread over the files and their devices, node addresses 1..n.
bool makeProject(const fs::path& project, std::size_t count) {
  const std::vector<fs::path> files = quillon::bench::largestEsiFiles(5);
  if (files.empty()) return false;
  const fs::path esi = project / "ESI_Files";
  fs::create_directories(esi);
  for (const fs::path& file : files) {
    fs::copy_file(file, esi / file.filename(), fs::copy_options::overwrite_existing);
    const fs::path modules = file.parent_path() / file.stem();
    if (fs::is_directory(modules))
      fs::copy(modules, esi / file.stem(),
               fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  const fs::path parGen = fs::path(QUILLON_SOURCE_DIR) / "examples" / "DemoLine" / "ParGen.xml";
  fs::copy_file(parGen, project / "ParGen.xml", fs::copy_options::overwrite_existing);
  quillon::EsiCache cache;
  std::vector<quillon::TESI_File> line;
  for (std::size_t i = 0; i < count; ++i) {
    const fs::path file = esi / files[i % files.size()].filename();
    quillon::TESI_File slave;
    if (!slave.DecodeESI(file, esi, &cache)) return false;
    slave.DeviceIndex = static_cast<int>(i / files.size()) % slave.DeviceCount();
    if (!slave.PrepareDevice()) return false;
    slave.NodeAddress = std::to_string(i + 1);
    line.push_back(std::move(slave));
  }
  std::string error;
  if (!quillon::Save_Configuration(project / "EtherCAT_Master.xml", line, &error)) {
    std::fprintf(stderr, "cannot write the line: %s\n", error.c_str());
    return false;
  }
  return true;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t slaves = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  const fs::path project =
      fs::temp_directory_path() / ("document_ratio_" + std::to_string(getpid()));
  fs::remove_all(project);
  // Generated in a child process: a child inherits the resident size of its parent into its
  // peak, so this process must stay small before it starts the measured programs.
  const pid_t maker = fork();
  if (maker == 0) _exit(makeProject(project, slaves) ? 0 : 1);
  int made = 0;
  if (maker < 0 || waitpid(maker, &made, 0) != maker || !WIFEXITED(made) ||
      WEXITSTATUS(made) != 0) {
    std::fprintf(stderr, "document_ratio: cannot generate the project\n");
    return 1;
  }
  const double documentMiB =
      static_cast<double>(fs::file_size(project / "EtherCAT_Master.xml")) / (1024.0 * 1024.0);
  std::printf("line: %zu slaves, EtherCAT_Master.xml %.1f MiB\n", slaves, documentMiB);
  std::fflush(stdout);  // not again in every child

  const std::string cli = QUILLON_CLI_PATH;
  const std::string dir = project.string();
  struct Command {
    const char* name;
    std::vector<std::string> args;
    std::vector<double> seconds;
    double peak = 0;
    int exitCode = 0;
  };
  std::vector<Command> commands = {
      {"floor", {QUILLON_FLOOR_PATH, dir}, {}, 0, 0},
      {"resave", {cli, "resave", dir}, {}, 0, 0},
      {"check", {cli, "check", dir}, {}, 0, 0},
      {"build-images", {cli, "build-images", dir}, {}, 0, 0},
  };
  for (int round = 0; round < rounds; ++round) {
    for (Command& command : commands) {
      const Run run = runChild(command.args);
      command.seconds.push_back(run.seconds);
      command.peak = std::max(command.peak, run.peakMiB);
      command.exitCode = run.exitCode;
    }
  }
  const double floorSeconds = median(commands[0].seconds);
  const double floorPeak = commands[0].peak;
  std::printf("%-13s %9s %9s %11s %9s  %s\n", "", "median s", "x floor", "peak MiB", "x floor",
              "exit");
  for (const Command& command : commands) {
    const double seconds = median(command.seconds);
    std::printf("%-13s %9.3f %9.2f %11.1f %9.2f  %d\n", command.name, seconds,
                seconds / floorSeconds, command.peak, command.peak / floorPeak, command.exitCode);
  }
  std::printf("goal: time <= 1.2 x floor, peak memory <= floor\n");
  std::fflush(stdout);  // not again in every child

  // Building a line in one call: 30 slaves over the same files added by one add-slave to an
  // empty project, against one resave of the project it makes.
  const fs::path built = project.string() + "_add";
  const std::vector<fs::path> files = quillon::bench::largestEsiFiles(5);
  std::vector<std::string> add = {cli, "add-slave", built.string()};
  for (std::size_t i = 0; i < 30; ++i)
    add.push_back(files[i % files.size()].string() + "@0");
  std::vector<double> addSeconds, resaveSeconds;
  int addExit = 0;
  for (int round = 0; round < rounds; ++round) {
    fs::remove_all(built);
    fs::create_directories(built);
    fs::copy_file(project / "ParGen.xml", built / "ParGen.xml");
    const Run added = runChild(add);
    addSeconds.push_back(added.seconds);
    addExit = added.exitCode;
    resaveSeconds.push_back(runChild({cli, "resave", built.string()}).seconds);
  }
  const double addMedian = median(addSeconds);
  const double resaveMedian = median(resaveSeconds);
  std::printf("add 30 slaves in one call: %.3f s, resave of the result %.3f s: %.2f x (exit %d)\n",
              addMedian, resaveMedian, addMedian / resaveMedian, addExit);
  std::printf("goal: add <= 1.5 x resave\n");
  fs::remove_all(built);
  fs::remove_all(project);
  return 0;
}
