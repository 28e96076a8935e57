/*
 * Checks the catalogue command against the ESI engine's own decoding of the test corpus. The first
 * index run, on a fresh database, must report an unread folder, no unchanged files, and exactly as
 * many devices as the engine decodes. A second run must read no files. A search for each distinct
 * Type text must return every device of that type with the same file, position, name, vendor,
 * product code and revision. A second test checks that bad arguments and an unusable database path
 * exit with 2.
 */
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../core/TempFolder.h"
#include "CliRunner.h"
#include "core/esi/EsiCache.h"
#include "core/text/TextUtil.h"

namespace quillon {
namespace {

using json = nlohmann::json;
using test::runCli;

// `text` as one shell word, whatever it holds.
std::string shellWord(const std::string& text) {
  // Each quote inside is written as '\'' (close, escaped quote, reopen), so it's becomes
  // 'it'\''s'.
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// A device as the ESI engine decodes it.
struct Decoded {
  // This is the normalized path, the same form the catalogue's "file" field is compared against.
  std::string file;
  // The zero-based index of the device within its file's Descriptions.
  int position;
  std::string vendor, type, name, productCode, revision;
};

TEST(CatalogueCommand, IndexesTheCorpusAndFindsEveryTypeTheEngineDecodes) {
  const std::filesystem::path corpus = std::filesystem::path(QUILLON_TESTDATA_DIR) / "esi";
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  test::TempFolder folder;
  const std::string db = "--db " + shellWord((folder / "cat.sqlite").string());

  // The extra folder does not exist. Indexing still succeeds and only reports it as not read.
  test::CliResult result = runCli("catalogue " + db + " index " + shellWord(corpus.string()) + " " +
                                  shellWord((folder / "missing").string()));
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_NE(result.out.find("folder not read: "), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("files unchanged: 0\n"), std::string::npos) << result.out;

  // The engine's view of the same files.
  std::vector<Decoded> decoded;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
    // Only regular files with an .xml extension in any letter case count, as in the index.
    if (!entry.is_regular_file() ||
        !equalsIgnoreAsciiCase(entry.path().extension().string(), ".xml"))
      continue;
    const std::filesystem::path file = entry.path().lexically_normal();
    const EsiDecoded tree = decodeEsiTree(file, file.parent_path());
    // Files that do not decode, or that have no Descriptions, contribute no devices, so the
    // catalogue's device count must leave them out too.
    if (!tree.tree || !tree.tree->Descriptions) continue;
    const std::string vendor = tree.tree->Vendor ? tree.tree->Vendor->Name : std::string();
    int position = 0;
    for (const TDevice& d : tree.tree->Descriptions->Devices) {
      decoded.push_back({file.string(), position++, vendor, d.DeviceType.DevType, d.Name,
                         d.DeviceType.ProductCode, d.DeviceType.RevisionNo});
    }
  }
  // This guards against an almost empty corpus, which would make the comparisons below prove
  // little.
  ASSERT_GT(decoded.size(), 100u);
  EXPECT_NE(result.out.find("devices: " + std::to_string(decoded.size()) + "\n"), std::string::npos)
      << result.out;

  // A second run reads nothing.
  result = runCli("catalogue " + db + " index " + shellWord(corpus.string()));
  EXPECT_NE(result.out.find("files read: 0\n"), std::string::npos) << result.out;

  // Every Type text finds each device of that type, with the texts the engine reads.
  std::map<std::string, std::vector<const Decoded*>> byType;
  for (const Decoded& d : decoded)
    byType[d.type].push_back(&d);
  for (const auto& [type, devices] : byType) {
    // The limit of 1000 lets all devices of one type come back in a single search.
    result = runCli("catalogue " + db + " search " + shellWord(type) + " --json --limit 1000");
    ASSERT_EQ(result.exitCode, 0) << type;
    const json found = json::parse(result.out);
    ASSERT_FALSE(found.empty()) << type;
    // The exact Type text must rank ahead of partial matches.
    EXPECT_EQ(found[0]["type"], type) << "the exact order name comes first";
    for (const Decoded* d : devices) {
      bool seen = false;
      for (const json& e : found) {
        // Entries are matched by file and position, and the loop does not stop at the first match.
        // Any duplicate entry is checked too.
        if (e["file"] != d->file || e["device"] != d->position) continue;
        seen = true;
        EXPECT_EQ(e["type"], d->type);
        EXPECT_EQ(e["name"], d->name);
        EXPECT_EQ(e["vendor"], d->vendor);
        EXPECT_EQ(e["product_code"], d->productCode);
        EXPECT_EQ(e["revision"], d->revision);
      }
      EXPECT_TRUE(seen) << type << " in " << d->file << " #" << d->position;
    }
  }
}

TEST(CatalogueCommand, BadArgumentsAreBadInput) {
  test::TempFolder folder;
  const std::string db = "--db " + shellWord((folder / "cat.sqlite").string());
  // A limit of 0 and an index call with no folder are both refused as bad input.
  EXPECT_EQ(runCli("catalogue " + db + " search x --limit 0").exitCode, 2);
  EXPECT_EQ(runCli("catalogue " + db + " index").exitCode, 2);
  // A regular file named "blocked" makes "blocked/cat.sqlite" impossible to create, which must
  // also exit with 2.
  folder.write("blocked", "");
  EXPECT_EQ(
      runCli("catalogue --db " + shellWord((folder / "blocked/cat.sqlite").string()) + " search x")
          .exitCode,
      2);
}

}  // namespace
}  // namespace quillon
