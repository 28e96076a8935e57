// Loading an ESI file into a slave model, the shared tree cache, and the device choice.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "EsiTestSupport.h"
#include "TempFolder.h"
#include "core/esi/DeviceChoice.h"
#include "core/esi/EsiCache.h"
#include "core/esi/EsiFile.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using test::esiFixture;

// A minimal ESI text with one device named "Only". Several tests write it to files, and its byte
// size sets the cache budgets in CacheKeepsTreesByTheirBytes.
const char* const kOneDevice =
    "<EtherCATInfo><Descriptions><Devices><Device><Name>Only</Name></Device></Devices>"
    "</Descriptions></EtherCATInfo>";

// Each case pairs file bytes with two expected outcomes: whether DecodeESI returns true, and
// whether a tree stays attached. The empty-root case shows these can differ: a root with no
// children fails decoding, yet EtherCATInfo is still set. A wrong root or unparsable bytes leave
// it null.
TEST(EsiLoadingTest, DecodeReportsWhatItCouldRead) {
  test::TempFolder dir;
  struct Case {
    const char* name;
    std::string bytes;
    bool decoded;
    bool hasTree;
  } cases[] = {
      {"good.xml", kOneDevice, true, true},
      {"other-root.xml", "<?xml version=\"1.0\"?><EtherCATModule><Modules/></EtherCATModule>",
       false, false},
      {"empty-root.xml", "<EtherCATInfo Version=\"1\"/>", false, true},
      {"truncated.xml", std::string(kOneDevice).substr(0, 60), false, false},
      {"malformed.xml", "<EtherCATInfo><Descriptions></Devices></EtherCATInfo>", false, false},
      {"empty.xml", "", false, false},
      {"binary.xml", std::string("\0\x01\x02\xFF\xFE\x00", 6), false, false},
      // The root is looked up among the top-level elements, which need not be the first.
      {"two-roots.xml", "<Other/><EtherCATInfo><Vendor/></EtherCATInfo>", true, true},
      {"no-devices.xml", "<EtherCATInfo><Vendor><Name>V</Name></Vendor></EtherCATInfo>", true,
       true},
  };
  for (const Case& c : cases) {
    // Every case is written into the same folder, and that folder is passed as the module folder,
    // so each file is decoded from its own folder.
    const fs::path file = dir.write(c.name, c.bytes);
    TESI_File slave;
    EXPECT_EQ(slave.DecodeESI(file, dir.path()), c.decoded) << c.name;
    EXPECT_EQ(slave.EtherCATInfo != nullptr, c.hasTree) << c.name;
    // Once the file exists, its bare name is recorded even when decoding fails. Decoding alone
    // never chooses a device, so DeviceIndex stays at -1.
    EXPECT_EQ(slave.ESIFileName, c.name);
    EXPECT_EQ(slave.DeviceIndex, -1);
  }
  // A path that does not exist leaves the model as it was: no name and no tree. PrepareDevice then
  // fails because it has no tree to take a device from.
  TESI_File missing;
  EXPECT_FALSE(missing.DecodeESI(dir / "nowhere.xml", dir.path()));
  EXPECT_EQ(missing.ESIFileName, "") << "a missing file changes nothing";
  EXPECT_FALSE(missing.EtherCATInfo);
  EXPECT_FALSE(missing.PrepareDevice()) << "nothing to prepare without a tree";
  // A folder is not an ESI file, whatever its name: it is treated like a missing file.
  fs::create_directory(dir / "folder.xml");
  TESI_File folder;
  EXPECT_FALSE(folder.DecodeESI(dir / "folder.xml", dir.path()));
  EXPECT_EQ(folder.ESIFileName, "") << "a folder changes nothing";
  EXPECT_FALSE(folder.EtherCATInfo);
}

TEST(EsiLoadingTest, FileFromAnotherFolderKeepsOnlyItsName) {
  TESI_File slave;
  // The fixture folder is passed as the module folder. ESIFileName keeps only the file name, not
  // the full path.
  ASSERT_TRUE(slave.DecodeESI(esiFixture("three_devices.xml"), esiFixture("")));
  EXPECT_EQ(slave.ESIFileName, "three_devices.xml");
  EXPECT_EQ(slave.DeviceCount(), 3);
  EXPECT_EQ(slave.Device(), nullptr) << "no device chosen yet";
}

TEST(EsiLoadingTest, PrepareNeedsAValidDevice) {
  TESI_File slave;
  ASSERT_TRUE(slave.DecodeESI(esiFixture("three_devices.xml"), esiFixture("")));
  // PrepareDevice rejects an index below zero, an index equal to the device count (3), and an
  // index far beyond it. Index 1, the second of three devices, prepares and yields one input
  // process-data entry.
  for (int index : {-1, 3, 1000}) {
    slave.DeviceIndex = index;
    EXPECT_FALSE(slave.PrepareDevice()) << index;
  }
  slave.DeviceIndex = 1;
  EXPECT_TRUE(slave.PrepareDevice());
  EXPECT_EQ(slave.PD_In_List.size(), 1u);
}

TEST(EsiLoadingTest, DeviceChoiceFollowsTheCallingOrder) {
  const fs::path three = esiFixture("three_devices.xml");
  std::vector<std::vector<TDeviceChoiceRow>> asked;
  // answer(choice) builds a chooser callback. It records the rows it was shown in asked and
  // returns choice, so each step can check both the question and the outcome.
  const auto answer = [&asked](int choice) {
    return [&asked, choice](const std::vector<TDeviceChoiceRow>& rows) {
      asked.push_back(rows);
      return choice;
    };
  };

  // With three devices the chooser is asked once. Its answer, 1, becomes DeviceIndex, and the
  // slave comes back already prepared, as the input entry count shows.
  const std::optional<TESI_File> second =
      loadSlaveFromEsiFile(three, three.parent_path(), answer(1));
  ASSERT_TRUE(second);
  EXPECT_EQ(second->DeviceIndex, 1);
  EXPECT_EQ(second->GetPDInputEntryNum(false), 1) << "prepared";
  ASSERT_EQ(asked.size(), 1u);
  const std::vector<TDeviceChoiceRow>& rows = asked[0];
  ASSERT_EQ(rows.size(), 3u);
  // Rows carry the ESI texts as written: product codes and revisions keep their "#x" or "#X"
  // prefix. Every row repeats the file's vendor name.
  EXPECT_EQ(rows[0].DeviceName, "First device");
  EXPECT_EQ(rows[0].VendorName, "Example Vendor");
  EXPECT_EQ(rows[0].ProductCode, "#x00001234") << "ESI texts unconverted";
  EXPECT_EQ(rows[1].RevisionNo, "7");
  EXPECT_EQ(rows[2].RevisionNo, "#X1");
  EXPECT_EQ(rows[2].VendorName, "Example Vendor");

  // An answer outside 0..2, or no chooser at all, yields no slave.
  for (int refused : {-1, 3}) {
    EXPECT_FALSE(loadSlaveFromEsiFile(three, three.parent_path(), answer(refused))) << refused;
  }
  EXPECT_FALSE(loadSlaveFromEsiFile(three, three.parent_path(), nullptr));

  // One device: no question asked.
  test::TempFolder dir;
  const fs::path one = dir.write("one.xml", kOneDevice);
  asked.clear();
  // With a single device the chooser is never called. Even a chooser that would refuse with -1
  // still gives DeviceIndex 0.
  const std::optional<TESI_File> only = loadSlaveFromEsiFile(one, dir.path(), answer(-1));
  ASSERT_TRUE(only);
  EXPECT_EQ(only->DeviceIndex, 0);
  EXPECT_TRUE(asked.empty());

  // No device, or not decoded: no slave and no question.
  EXPECT_FALSE(loadSlaveFromEsiFile(dir.write("none.xml", "<EtherCATInfo><Vendor/></EtherCATInfo>"),
                                    dir.path(), answer(0)));
  // A file with no device, an unparsable file and a missing file all return no slave before any
  // question is asked; the empty asked list confirms this.
  EXPECT_FALSE(loadSlaveFromEsiFile(dir.write("bad.xml", "<EtherCATInfo>"), dir.path(), answer(0)));
  EXPECT_FALSE(loadSlaveFromEsiFile(dir / "absent.xml", dir.path(), answer(0)));
  EXPECT_TRUE(asked.empty());

  // A file without a vendor shows an empty vendor name.
  const fs::path noVendor =
      dir.write("novendor.xml",
                "<EtherCATInfo><Descriptions><Devices><Device/><Device/></Devices></Descriptions>"
                "</EtherCATInfo>");
  // Two devices force a question. The second row's vendor name is empty because the file has no
  // Vendor element.
  EXPECT_TRUE(loadSlaveFromEsiFile(noVendor, dir.path(), answer(0)));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].at(1).VendorName, "");
}

TEST(EsiLoadingTest, CacheDecodesEachFileOnceAndNoticesChanges) {
  test::TempFolder dir;
  const fs::path file = dir.write("a.xml", kOneDevice);
  EsiCache cache;
  TESI_File first;
  TESI_File second;
  ASSERT_TRUE(first.DecodeESI(file, dir.path(), &cache));
  // The second path differs only by a "." component, yet the cache treats it as the same file: one
  // decode, and both models get the same tree.
  ASSERT_TRUE(second.DecodeESI(dir.path() / "." / "a.xml", dir.path(), &cache));
  EXPECT_EQ(cache.decodeCount(), 1u);
  EXPECT_EQ(first.EtherCATInfo, second.EtherCATInfo) << "one shared tree";

  // Another module folder is another decode.
  TESI_File elsewhere;
  // The module folder is part of what the cache matches on. The same file with another folder
  // counts as a second decode.
  ASSERT_TRUE(elsewhere.DecodeESI(file, dir.path() / "sub", &cache));
  EXPECT_EQ(cache.decodeCount(), 2u);

  // A changed file (size and time) is decoded again; a failed decode is remembered too.
  dir.write("a.xml",
            "<EtherCATInfo><Descriptions><Devices><Device><Name>Changed</Name></Device>"
            "</Devices></Descriptions></EtherCATInfo>");
  // The rewrite changes the file's size. Its write time is also pushed forward by 5 s so that it
  // differs as well. The cache then decodes again, bringing the count to 3.
  fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
  TESI_File changed;
  ASSERT_TRUE(changed.DecodeESI(file, dir.path(), &cache));
  EXPECT_EQ(cache.decodeCount(), 3u);
  EXPECT_EQ(changed.EtherCATInfo->Device(0)->Name, "Changed");
  // The first model still holds the old tree with "Only". A re-decode replaces what the cache
  // hands out but leaves trees already handed out untouched.
  EXPECT_EQ(first.EtherCATInfo->Device(0)->Name, "Only") << "models keep the tree they have";

  const fs::path bad = dir.write("bad.xml", "<EtherCATInfo><");
  TESI_File b1;
  TESI_File b2;
  EXPECT_FALSE(b1.DecodeESI(bad, dir.path(), &cache));
  EXPECT_FALSE(b2.DecodeESI(bad, dir.path(), &cache));
  // Two failed decodes of one unchanged file cost a single decode, since the count moves only from
  // 3 to 4. A failure is remembered like a success.
  EXPECT_EQ(cache.decodeCount(), 4u);
}

// Trees nobody holds any more stay as long as their files fit the budget in bytes, the last
// handed out first: twelve files of a line are found again, whatever their number.
TEST(EsiLoadingTest, CacheKeepsTreesByTheirBytes) {
  test::TempFolder dir;
  std::vector<fs::path> files;
  for (int i = 0; i < 12; ++i)
    files.push_back(dir.write("f" + std::to_string(i) + ".xml", kOneDevice));
  // All twelve files hold the same bytes, so a budget of 3 * fileBytes fits exactly three of their
  // trees.
  const std::uintmax_t fileBytes = fs::file_size(files[0]);

  // roomy uses the default budget, which the test expects to fit all twelve files.
  EsiCache roomy;
  EsiCache small(EsiCacheBudget{3 * fileBytes});
  // Each get result is a temporary, so no caller keeps the tree and only the byte budget decides
  // what stays.
  for (EsiCache* cache : {&roomy, &small}) {
    for (const fs::path& file : files)
      ASSERT_TRUE(cache->get(file, dir.path()).ok);  // the tree is dropped at once
  }
  for (const fs::path& file : files) {
    EXPECT_TRUE(roomy.get(file, dir.path()).tree);
  }
  // Every file was found again in roomy without another decode, so the count is still 12.
  EXPECT_EQ(roomy.decodeCount(), 12u);
  // The small budget kept the last three only.
  for (std::size_t i = 9; i < 12; ++i)
    EXPECT_TRUE(small.get(files[i], dir.path()).tree);
  // f9 to f11 came back without decoding, so the count is still 12. f0 was dropped and costs a
  // thirteenth decode.
  EXPECT_EQ(small.decodeCount(), 12u);
  EXPECT_TRUE(small.get(files[0], dir.path()).tree);
  EXPECT_EQ(small.decodeCount(), 13u);
  // A file larger than the whole budget is still kept while it is the last one handed out.
  EsiCache tiny(EsiCacheBudget{1});
  // A one-byte budget is smaller than any file. Yet the tree just handed out is kept, so asking
  // for the same file again decodes nothing.
  ASSERT_TRUE(tiny.get(files[0], dir.path()).ok);
  EXPECT_TRUE(tiny.get(files[0], dir.path()).ok);
  EXPECT_EQ(tiny.decodeCount(), 1u);
}

// A copy with the same bytes shares the decoded tree of its original; a copy that differs,
// or an original never decoded, does not.
TEST(EsiLoadingTest, AnIdenticalCopyAdoptsTheDecodedTree) {
  test::TempFolder source;
  test::TempFolder project;
  const fs::path file = source.write("a.xml", kOneDevice);
  const fs::path copy = project.write("a.xml", kOneDevice);
  // other differs from the original only by a trailing newline, which is enough for adopt to
  // refuse it.
  const fs::path other = project.write("b.xml", std::string(kOneDevice) + "\n");
  EsiCache cache;
  // adopt needs the original already decoded in the cache, so before the first get it returns
  // false.
  EXPECT_FALSE(cache.adopt(copy, project.path(), file, source.path()));  // not decoded yet
  const EsiDecoded original = cache.get(file, source.path());
  ASSERT_TRUE(original.ok);
  EXPECT_TRUE(cache.adopt(copy, project.path(), file, source.path()));
  EXPECT_FALSE(cache.adopt(other, project.path(), file, source.path()));
  // The adopted copy is served with the original's tree and no decode, so the count stays at 1.
  // The differing file gets its own tree and a second decode.
  EXPECT_EQ(cache.get(copy, project.path()).tree, original.tree);
  EXPECT_EQ(cache.decodeCount(), 1u);
  EXPECT_NE(cache.get(other, project.path()).tree, original.tree);
  EXPECT_EQ(cache.decodeCount(), 2u);
}

TEST(EsiLoadingTest, CacheNoticesAChangedModuleFile) {
  test::TempFolder dir;
  const fs::path file =
      dir.write("m.xml",
                "<EtherCATInfo><InfoReference>mods\\M.xml</InfoReference><Descriptions><Devices>"
                "<Device/></Devices></Descriptions></EtherCATInfo>");
  EsiCache cache;
  TESI_File before;
  // At this point the module file named by InfoReference does not exist yet, so the tree has no
  // modules.
  ASSERT_TRUE(before.DecodeESI(file, dir.path(), &cache));
  EXPECT_TRUE(before.EtherCATInfo->Modules().empty());
  dir.write("mods/M.xml",
            "<EtherCATModule><Modules><Module><Name>Late</Name></Module></Modules>"
            "</EtherCATModule>");
  TESI_File after;
  // m.xml itself is unchanged, yet this decode is a fresh one (count 2) and finds the new module.
  // The cache entry therefore also depends on the referenced module file.
  ASSERT_TRUE(after.DecodeESI(file, dir.path(), &cache));
  EXPECT_EQ(cache.decodeCount(), 2u);
  ASSERT_EQ(after.EtherCATInfo->Modules().size(), 1u);
}

TEST(EsiLoadingTest, CopiesShareTheTreeAndKeepTheirOwnChoices) {
  // preparedFixture gives a model with a device already prepared. The next step adds a pointer to
  // the first input PDO element to TxPdo_Map[1]'s added list, and the end of the test relies on
  // that pointer.
  TESI_File original = test::preparedFixture("process_data.xml");
  ASSERT_FALSE(original.List_In_Elemnts_PDO.empty());
  original.TxPdo_Map[1].List_AddPDO.push_back(&original.List_In_Elemnts_PDO[0]);

  // Copying shares the tree and the derived catalogues (the PDO element list and the CoE object
  // list), as the equal shared() results show.
  TESI_File copy = original;
  EXPECT_EQ(copy.EtherCATInfo, original.EtherCATInfo);
  EXPECT_EQ(copy.List_In_Elemnts_PDO.shared(), original.List_In_Elemnts_PDO.shared());
  EXPECT_EQ(copy.COE_Objects_List.shared(), original.COE_Objects_List.shared());

  // The copy changes its node address, an entry position, a map selection, and a CoE object
  // through Set. None of these reach the original, although the CoE list was shared before the
  // Set.
  copy.NodeAddress = "1001";
  copy.PD_In_List[0].Entry_List[0].Position = "10";
  copy.TxPdo_Map[0].PDO_Map_Select = false;
  TCOE_Object object = copy.COE_Objects_List[0];
  object.Enable = true;
  object.PositionRead = "4";
  copy.COE_Objects_List.Set(0, object);
  EXPECT_EQ(original.NodeAddress, "");
  EXPECT_EQ(original.PD_In_List[0].Entry_List[0].Position, "");
  EXPECT_TRUE(original.TxPdo_Map[0].PDO_Map_Select);
  EXPECT_FALSE(original.COE_Objects_List[0].Enable);
  EXPECT_EQ(copy.COE_Objects_List[0].PositionRead, "4");

  // An inserted object keeps its identity in the copy, also once the original is gone.
  const TPDOMapVar* inserted = copy.TxPdo_Map[1].List_AddPDO.at(0);
  // Resetting the original drops its hold on the shared storage. The inserted pointer still
  // resolves at index 0 in the copy's list, so that storage lives on while any model holds it.
  original = TESI_File();
  EXPECT_EQ(copy.List_In_Elemnts_PDO.indexOf(inserted), 0);
  EXPECT_EQ(inserted->Name, copy.List_In_Elemnts_PDO[0].Name);
}

TEST(EsiLoadingTest, ModelsOfOneFileShareDerivedCatalogues) {
  EsiCache cache;
  const fs::path file = esiFixture("process_data.xml");
  TESI_File a;
  TESI_File b;
  ASSERT_TRUE(a.DecodeESI(file, file.parent_path(), &cache));
  ASSERT_TRUE(b.DecodeESI(file, file.parent_path(), &cache));
  // Both models choose device 0 of the same cached tree. After PrepareDevice they share the output
  // PDO and CoE catalogues, while each keeps its own PD_In_List.
  a.DeviceIndex = b.DeviceIndex = 0;
  a.PrepareDevice();
  b.PrepareDevice();
  EXPECT_EQ(cache.decodeCount(), 1u);
  EXPECT_EQ(a.List_Out_Elemnts_PDO.shared(), b.List_Out_Elemnts_PDO.shared());
  EXPECT_EQ(a.COE_Objects_List.shared(), b.COE_Objects_List.shared());
  EXPECT_NE(&a.PD_In_List, &b.PD_In_List);
}

}  // namespace
}  // namespace quillon
