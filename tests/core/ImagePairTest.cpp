// bin/bank1.bin and bin/bank2.bin are replaced as a pair: both or neither.
#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "core/files/AtomicFile.h"
#include "core/files/ReplaceTogether.h"
#include "core/image/ImageBuilder.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

const fs::path kDemo = fs::path(QUILLON_FIXTURES_DIR) / ".." / ".." / "examples" / "DemoLine";

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string contentOf(const fs::path& file) {
  std::string bytes;
  EXPECT_TRUE(readWholeFile(file, bytes)) << file;
  return bytes;
}

TEST(ImagePair, ABank2ThatCannotBeReplacedLeavesBothOldImages) {
  test::TempFolder project;
  fs::copy(kDemo, project.path(), fs::copy_options::recursive);
  const ProjectFiles files = Set_Files(project.path());
  // The old pair: an empty configuration.
  const std::string document = contentOf(files.EtherCAT_Master);
  fs::remove(files.EtherCAT_Master);
  ASSERT_TRUE(Save_Banks(Build_Banks(files), files, nullptr));
  const std::string oldBank1 = contentOf(files.Bank1);
  const std::string oldBank2 = contentOf(files.Bank2);
  EXPECT_TRUE(oldBank2.empty());

  // The new pair has three slaves; bank2.bin cannot be replaced (a folder took its place).
  project.write("EtherCAT_Master.xml", document);
  const DeviceImages images = Build_Banks(files);
  ASSERT_EQ(images.slaveCount, 3u);
  fs::remove(files.Bank2);
  fs::create_directories(files.Bank2 / "in the way");
  std::string error;
  EXPECT_FALSE(Save_Banks(images, files, &error));
  EXPECT_NE(error.find("bank2.bin"), std::string::npos) << error;
  EXPECT_EQ(contentOf(files.Bank1), oldBank1);  // bank1 still counts the old slaves
  EXPECT_EQ(namesIn(files.Bank1.parent_path()),
            (std::vector<std::string>{"bank1.bin", "bank2.bin"}));

  // Without an old bank1, a failed pair leaves none.
  fs::remove(files.Bank1);
  EXPECT_FALSE(Save_Banks(images, files, &error));
  EXPECT_FALSE(fs::exists(files.Bank1));
  EXPECT_EQ(namesIn(files.Bank1.parent_path()), std::vector<std::string>{"bank2.bin"});

  // Once the way is free both are replaced.
  fs::remove_all(files.Bank2);
  ASSERT_TRUE(Save_Banks(images, files, &error)) << error;
  EXPECT_EQ(contentOf(files.Bank2).size(), images.bank2.size());
  EXPECT_EQ(contentOf(files.Bank1).size(), 2048u);
  EXPECT_NE(contentOf(files.Bank1), oldBank1);
}

TEST(ImagePair, TemporaryFilesOfAKilledBuildAreRemovedByTheNext) {
  test::TempFolder project;
  const ProjectFiles files = Set_Files(project.path());
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  const std::string killed = std::to_string(ended);
  project.write("bin/bank1.bin.tmp" + killed + "_0", "half");
  project.write("bin/bank2.bin.tmp" + killed + "_1", "half");
  // Not ours to remove: a running writer's file, and names that only look alike.
  project.write("bin/bank2.bin.tmp1_3", "pid 1 runs");
  project.write("bin/bank2.bin.tmpx_3", "not a pid");
  project.write("bin/other.bin.tmp" + killed + "_0", "another file's");
  ASSERT_TRUE(Save_Banks(Build_Banks(files), files, nullptr));
  EXPECT_EQ(namesIn(project / "bin"),
            (std::vector<std::string>{"bank1.bin", "bank2.bin", "bank2.bin.tmp1_3",
                                      "bank2.bin.tmpx_3", "other.bin.tmp" + killed + "_0"}));
}

TEST(ImagePair, AFileThatCannotBeWrittenReplacesNone) {
  test::TempFolder folder;
  const fs::path first = folder.write("first", "old first");
  // The second one's folder does not exist: its temporary file cannot be made.
  EXPECT_FALSE(replaceFilesTogether({{first, "new first"}, {folder / "missing" / "second", "x"}}));
  EXPECT_EQ(contentOf(first), "old first");
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"first"});
  EXPECT_TRUE(replaceFilesTogether({{first, "new first"}, {folder / "second", "new second"}}));
  EXPECT_EQ(contentOf(first), "new first");
  EXPECT_EQ(contentOf(folder / "second"), "new second");
  EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"first", "second"}));
}

}  // namespace
}  // namespace quillon
