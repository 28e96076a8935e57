// The commands that write a project keep it whole: one writer at a time, same-named ESI files
// only replaced on request, failed adds undone, images built only from values that fit.
#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "../core/TempFolder.h"
#include "CliRunner.h"
#include "core/ethercat/ConfigurationDocument.h"
#include "core/files/ProjectLock.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using test::quoted;
using test::runCli;

using test::kDemo;
const fs::path kFixtureEsi = fs::path(QUILLON_FIXTURES_DIR) / "esi";

// Copies the demo's ESI folder, configuration document and ParGen.xml into a temporary project.
// The recursive option is needed for the ESI_Files folder.
void copyDemo(const test::TempFolder& project) {
  for (const char* part : {"ESI_Files", "EtherCAT_Master.xml", "ParGen.xml"})
    fs::copy(kDemo / part, project / part, fs::copy_options::recursive);
}

// Every file below `folder` with its content, in name order.
std::vector<std::pair<std::string, std::string>> contentsBelow(const fs::path& folder) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file())
      files.emplace_back(fs::relative(entry.path(), folder).string(), test::readFile(entry.path()));
  }
  // Sorting removes the directory iteration order, so two snapshots are equal exactly when the
  // files and contents are.
  std::sort(files.begin(), files.end());
  return files;
}

// Counts slaves by loading the document together with the project's ESI folder.
std::size_t slavesIn(const fs::path& project) {
  return Load_Configuration(project / "EtherCAT_Master.xml", project / "ESI_Files").size();
}

TEST(ProjectWriters, ASameNamedEsiFileIsReplacedOnlyOnRequest) {
  test::TempFolder project;
  test::TempFolder other;
  const std::string dir = quoted(project.path().string());
  // The first add copies process_data.xml into the project's ESI_Files.
  ASSERT_EQ(runCli("add-slave " + dir + " " + quoted((kFixtureEsi / "process_data.xml").string()))
                .exitCode,
            0);
  // Another file under the same name.
  fs::copy_file(kFixtureEsi / "pdo_mapping.xml", other / "process_data.xml");
  const std::string different = quoted((other / "process_data.xml").string());
  const auto esiBefore = contentsBelow(project / "ESI_Files");
  const std::string documentBefore = test::readFile(project / "EtherCAT_Master.xml");

  // 2>&1 captures the error message together with stdout. A name clash with neither option exits
  // with 1 and leaves ESI_Files and the document byte for byte unchanged.
  const test::CliResult refused = runCli("add-slave " + dir + " " + different + " 2>&1");
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.out.find("already holds a different file named process_data.xml"),
            std::string::npos)
      << refused.out;
  EXPECT_NE(refused.out.find("--replace or --use-existing"), std::string::npos);
  EXPECT_EQ(contentsBelow(project / "ESI_Files"), esiBefore);
  EXPECT_EQ(test::readFile(project / "EtherCAT_Master.xml"), documentBefore);
  // The two options exclude each other, so giving both is a usage error with exit code 2.
  EXPECT_EQ(runCli("add-slave --replace --use-existing " + dir + " " + different + " 2>/dev/null")
                .exitCode,
            2);

  // The existing file: the new slave is the same device as the first one.
  ASSERT_EQ(runCli("add-slave --use-existing " + dir + " " + different).exitCode, 0);
  // With --use-existing the stored file is kept, so the second slave reads the same device as the
  // first.
  EXPECT_EQ(contentsBelow(project / "ESI_Files"), esiBefore);
  std::vector<TESI_File> line =
      Load_Configuration(project / "EtherCAT_Master.xml", project / "ESI_Files");
  ASSERT_EQ(line.size(), 2u);
  EXPECT_EQ(line[1].Device()->Name, line[0].Device()->Name);

  // Replaced: every slave of that file now reads the new one.
  ASSERT_EQ(runCli("add-slave --replace " + dir + " " + different).exitCode, 0);
  EXPECT_EQ(test::readFile(project / "ESI_Files" / "process_data.xml"),
            test::readFile(other / "process_data.xml"));
  line = Load_Configuration(project / "EtherCAT_Master.xml", project / "ESI_Files");
  ASSERT_EQ(line.size(), 3u);
  // The first slave was added from the original file, yet after the replacement it no longer reads
  // the original device name.
  EXPECT_NE(line[0].Device()->Name, "Process data device");
}

TEST(ProjectWriters, AFailedAddLeavesEsiFilesAsItWas) {
  test::TempFolder project;
  test::TempFolder other;
  copyDemo(project);
  // Another coupler file under the name of the demo's, without its module file.
  other.write("Norvane NV-BC.xml",
              test::readFile(kDemo / "ESI_Files" / "Norvane NV-BC.xml") + "<!-- changed -->");
  const auto esiBefore = contentsBelow(project / "ESI_Files");
  const std::string documentBefore = test::readFile(project / "EtherCAT_Master.xml");
  // The replacing coupler file lacks its module file, so the add exits with 2. The snapshots show
  // ESI_Files as it was before and the document untouched.
  const test::CliResult failed =
      runCli("add-slave --replace " + quoted(project.path().string()) + " " +
             quoted((other / "Norvane NV-BC.xml").string()) + " 2>&1");
  EXPECT_EQ(failed.exitCode, 2) << failed.out;
  EXPECT_EQ(contentsBelow(project / "ESI_Files"), esiBefore);
  EXPECT_EQ(test::readFile(project / "EtherCAT_Master.xml"), documentBefore);
}

TEST(ProjectWriters, BuildImagesRefusesAValueThatDoesNotFit) {
  test::TempFolder project;
  copyDemo(project);
  const std::string dir = quoted(project.path().string());
  ASSERT_EQ(runCli("build-images " + dir).exitCode, 0);
  const std::string bank1 = test::readFile(project / "bin/bank1.bin");
  const std::string bank2 = test::readFile(project / "bin/bank2.bin");
  std::string document = test::readFile(project / "EtherCAT_Master.xml");
  // Replaces the first Position element's text with 70000, which is outside the 0 to 65535 its
  // field holds.
  const std::size_t at = document.find("<Position>");
  ASSERT_NE(at, std::string::npos);
  document.replace(at, document.find("</Position>", at) - at, "<Position>70000");
  project.write("EtherCAT_Master.xml", document);

  const test::CliResult refused = runCli("build-images " + dir);
  EXPECT_EQ(refused.exitCode, 1);
  // The refusal exits with 1 and names the file, the slave with its device, the grid, row, field,
  // value and range. Both images keep their previous bytes.
  EXPECT_EQ(refused.out,
            "Error! A value of the project does not fit its field in the device images, nothing "
            "was written: EtherCAT_Master.xml, slave 1 (NV-DI8 8 digital inputs 24 V), grid "
            "Process Data Input, row 1, field Position: 70000 does not fit 0 to 65535\n");
  EXPECT_EQ(test::readFile(project / "bin/bank1.bin"), bank1);
  EXPECT_EQ(test::readFile(project / "bin/bank2.bin"), bank2);

  // An empty configuration builds, and says so.
  test::TempFolder empty;
  const test::CliResult built = runCli("build-images " + quoted(empty.path().string()));
  EXPECT_EQ(built.exitCode, 0);
  // Only the first 46 characters are compared. The final s is the first character of the next
  // line.
  EXPECT_EQ(built.out.substr(0, 46), "0 slaves: the EtherCAT master image is empty\ns");
}

TEST(ProjectWriters, ASecondWriterIsRefused) {
  test::TempFolder project;
  copyDemo(project);
  const std::string dir = quoted(project.path().string());
  const std::string esi = quoted((kFixtureEsi / "process_data.xml").string());
  const std::string documentBefore = test::readFile(project / "EtherCAT_Master.xml");
  {
    // Another writer (a configurator, another command) holds the project.
    const ProjectLock holder = ProjectLock::acquire(project.path());
    ASSERT_TRUE(holder.held());
    for (const std::string& command :
         {"add-slave " + dir + " " + esi, "resave " + dir, "build-images " + dir}) {
      const test::CliResult refused = runCli(command + " 2>&1");
      EXPECT_EQ(refused.exitCode, 2) << command;
      EXPECT_EQ(refused.out.rfind("Error! The project is in use by another configurator or "
                                  "command, so it cannot be changed here: process " +
                                      std::to_string(::getpid()),
                                  0),
                0u)
          << refused.out;
    }
    EXPECT_EQ(test::readFile(project / "EtherCAT_Master.xml"), documentBefore);
    // build-images was refused before it created the bin folder.
    EXPECT_FALSE(fs::exists(project / "bin"));
    // Reading commands do not need the lock.
    EXPECT_EQ(runCli("check " + dir).exitCode, 0);
  }
  // A lock left by a process that ended is taken over.
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  // A lock file naming that ended process. resave must take the lock over, succeed and remove the
  // file afterwards.
  project.write(kProjectLockFileName, std::to_string(ended) + "\nquillon-cli\n\n");
  EXPECT_EQ(runCli("resave " + dir).exitCode, 0);
  EXPECT_FALSE(fs::exists(project / kProjectLockFileName));

  // Two adds at once: each either adds its slave or is refused; none is lost.
  for (int round = 0; round < 5; ++round) {
    const std::size_t before = slavesIn(project.path());
    // Each add prints only its exit code through echo $?, one short line per add.
    const std::string add = "'" + std::string(QUILLON_CLI_PATH) + "' add-slave " + dir + " " + esi +
                            " >/dev/null 2>&1; echo $?";
    const test::CliResult both =
        runCli("messages >/dev/null; (" + add + ") & (" + add + ") & wait");
    // Counting '0' characters counts the successful adds. The four-character check below ensures
    // each code is a single digit.
    const std::size_t added =
        static_cast<std::size_t>(std::count(both.out.begin(), both.out.end(), '0'));
    EXPECT_EQ(both.out.size(), 4u) << both.out;  // two exit codes, one a line
    EXPECT_GE(added, 1u) << both.out;
    // Each add reported as successful must appear in the document. A smaller count would mean one
    // add's slave was lost.
    EXPECT_EQ(slavesIn(project.path()), before + added) << both.out;
  }
}

}  // namespace
}  // namespace quillon
