// Replays the committed fuzz corpus (tests/fuzz/corpus/TARGET) through the entry points the
// libFuzzer targets use, so that every input a fuzz run once found stays handled in the
// normal test run. An entry point aborts when a reader breaks one of its rules.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FuzzEntryPoints.h"
#include "TempFolder.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = fs::path(QUILLON_FIXTURES_DIR) / ".." / "fuzz" / "corpus";

class FuzzCorpusReplay : public testing::TestWithParam<const char*> {};

TEST_P(FuzzCorpusReplay, EveryInputIsHandled) {
  const fuzz::EntryPoint entry = fuzz::entryPoint(GetParam());
  ASSERT_NE(entry, nullptr);
  const fs::path folder = kCorpus / GetParam();
  ASSERT_TRUE(fs::is_directory(folder)) << folder;
  std::vector<fs::path> inputs;
  for (const fs::directory_entry& file : fs::directory_iterator(folder)) {
    if (file.is_regular_file()) inputs.push_back(file.path());
  }
  std::sort(inputs.begin(), inputs.end());
  EXPECT_FALSE(inputs.empty()) << folder;
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    const std::string bytes = test::readFile(input);
    entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpusReplay,
                         testing::Values("esi", "configuration", "pargen", "settings", "language",
                                         "image"));

}  // namespace
}  // namespace quillon
