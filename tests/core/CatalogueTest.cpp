/*
 * Tests the device catalogue. It scans one ESI XML file into device records, reads product-code
 * numbers and indexes folders of such files into an SQLite database that refresh updates file by
 * file. It also covers full-text search over that index, recovery from a damaged database, and the
 * helpers that list folders, build the vendor/group/device tree and re-find a chosen device in its
 * file. Fixtures write ESI text made by esiFile and device into temporary folders. The index tests
 * call open before refresh, and search sees only what a refresh has stored. Several tests share
 * one database file between Catalogue objects or threads.
 */
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "core/catalogue/Catalogue.h"
#include "core/catalogue/CatalogueChoice.h"
#include "core/catalogue/CatalogueFolders.h"
#include "core/catalogue/SqliteDb.h"
#include "core/esi/EsiXmlDocument.h"

namespace quillon {
namespace {

using test::TempFolder;

// Builds a minimal ESI document with a fixed vendor id; the vendor name, group definitions and
// device elements are spliced in as raw XML, so callers must pass well-formed fragments.
std::string esiFile(const std::string& vendor, const std::string& devices,
                    const std::string& groups = "") {
  return "<?xml version=\"1.0\"?>\n<EtherCATInfo>\n<Vendor><Id>#x00000002</Id><Name>" + vendor +
         "</Name></Vendor>\n<Descriptions><Groups>" + groups + "</Groups><Devices>" + devices +
         "</Devices></Descriptions>\n</EtherCATInfo>\n";
}

// Builds one Device element; extra is appended raw after the name, for group type, PDOs,
// dictionary objects or slots.
std::string device(const std::string& type, const std::string& code, const std::string& revision,
                   const std::string& name, const std::string& extra = "") {
  return "<Device><Type ProductCode=\"" + code + "\" RevisionNo=\"" + revision + "\">" + type +
         "</Type><Name>" + name + "</Name>" + extra + "</Device>\n";
}

// Four devices: NW3602 at two revisions, an NW3602-0010 variant with the same product code, and
// NW1008 with a decimal product code and a Slots element. The AnaIn group has two names with
// different LcIds.
const std::string kTerminals = esiFile(
    "Nordwerk Elektronik",
    device("NW3602", "#x0E123052", "#x00100000", "NW3602 2Ch. Ana. Input",
           "<GroupType>AnaIn</GroupType><TxPdo><Index>#x1A00</Index></TxPdo>"
           "<TxPdo><Index>#x1A01</Index></TxPdo><RxPdo><Index>#x1600</Index></RxPdo>"
           "<Profile><Dictionary><Objects><Object/><Object/><Object/></Objects></Dictionary>"
           "</Profile>") +
        device("NW3602", "#x0E123052", "#x00120000", "NW3602 2Ch. Ana. Input",
               "<GroupType>AnaIn</GroupType>") +
        device("NW3602-0010", "#x0E123052", "#x0012000A", "NW3602-0010 Thermo Input",
               "<GroupType>AnaIn</GroupType>") +
        device("NW1008", "30683218", "1", "NW1008 Digital Input",
               "<GroupType>DigIn</GroupType><Slots><Slot/></Slots>"),
    "<Group><Type>AnaIn</Type><Name LcId=\"1031\">Analogeingänge</Name>"
    "<Name LcId=\"1033\">Analog Inputs</Name></Group>"
    "<Group><Type>DigIn</Type><Name>Digital Inputs</Name></Group>");

// The drive's product code 0x1D43052 equals NW1008's decimal 30683218, so a search by that code
// finds both devices.
const std::string kDrives =
    esiFile("Kessler Antriebe", device("KA-Servo", "0x1D43052", "#x2", "Servo drive KA"));

// A module description file: the scan sees it as Modules, and it contributes no devices to the
// index.
const std::string kModules =
    "<?xml version=\"1.0\"?><EtherCATModule><Modules><Module><Type ModuleIdent=\"#x1\">"
    "ModOnly</Type><Name>Module only</Name></Module></Modules></EtherCATModule>";

// Reduces entries to "type/revision" strings so results compare as plain ordered lists.
std::vector<std::string> types(const std::vector<CatalogueEntry>& entries) {
  std::vector<std::string> out;
  for (const CatalogueEntry& e : entries)
    out.push_back(e.device.type + "/" + e.device.revision);
  return out;
}

TEST(CatalogueScanTest, ReadsIdentityGroupCountsAndPositionsAsTheDecodingDoes) {
  TempFolder folder;
  const CatalogueFileScan scan = scanEsiFile(folder.write("t.xml", kTerminals));
  ASSERT_EQ(scan.kind, CatalogueFileScan::Kind::Devices);
  ASSERT_EQ(scan.devices.size(), 4u);
  const CatalogueDevice& first = scan.devices[0];
  // Position is the device's index in file order: 0 for the first, 3 for the fourth.
  EXPECT_EQ(first.position, 0);
  EXPECT_EQ(first.vendorId, "#x00000002");
  EXPECT_EQ(first.vendorName, "Nordwerk Elektronik");
  EXPECT_EQ(first.type, "NW3602");
  EXPECT_EQ(first.productCode, "#x0E123052");
  EXPECT_EQ(first.revision, "#x00100000");
  // Of the group's two names, the one with LcId 1033 is chosen.
  EXPECT_EQ(first.groupName, "Analog Inputs");
  // These counts come from the TxPdo, RxPdo and dictionary Object elements inside the device: 2, 1
  // and 3 here.
  EXPECT_EQ(first.txPdos, 2);
  EXPECT_EQ(first.rxPdos, 1);
  EXPECT_EQ(first.coeObjects, 3);
  EXPECT_FALSE(first.modular);
  EXPECT_EQ(scan.devices[3].position, 3);
  // The Slots element is what marks NW1008 as modular.
  EXPECT_TRUE(scan.devices[3].modular);
  EXPECT_EQ(scan.devices[3].groupName, "Digital Inputs");
}

TEST(CatalogueScanTest, DeviceNameFollowsTheLcIdRule) {
  struct Case {
    const char* names;
    const char* expected;
  };
  // The cases trace the name rule: a 1033 name beats a plain or other-language one, the first name
  // wins when none is 1033, and the later of two 1033 names wins.
  const Case cases[] = {
      {"<Name>Plain</Name><Name LcId=\"1033\">English</Name>", "English"},
      {"<Name LcId=\"1033\">English</Name><Name LcId=\"1031\">Deutsch</Name>", "English"},
      {"<Name>First</Name><Name>Second</Name>", "First"},
      {"<Name LcId=\"1031\">Nur Deutsch</Name>", "Nur Deutsch"},
      {"<Name LcId=\"1033\">One</Name><Name LcId=\"1033\">Two</Name>", "Two"},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    const std::string text =
        esiFile("V", std::string("<Device><Type ProductCode=\"1\" RevisionNo=\"1\">T</Type>") +
                         c.names + "</Device>");
    const CatalogueFileScan scan = scanEsiFile(folder.write("n.xml", text));
    ASSERT_EQ(scan.devices.size(), 1u) << c.names;
    EXPECT_EQ(scan.devices[0].name, c.expected) << c.names;
  }
}

TEST(CatalogueScanTest, BadFilesFailWithAReasonAndModuleFilesHaveNoDevices) {
  TempFolder folder;
  EXPECT_EQ(scanEsiFile(folder.write("m.xml", kModules)).kind, CatalogueFileScan::Kind::Modules);
  EXPECT_TRUE(scanEsiFile(folder.write("m.xml", kModules)).devices.empty());
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"this is not XML", "not well-formed XML"},
      {"<EtherCATInfo>\n  <Descriptions>\n  </Devices>", "mismatch at line 3, column 5"},
      {"<?xml version=\"1.0\"?><Other/>", "not an ESI file"},
      {"", "not well-formed XML"},
  };
  for (const Case& c : cases) {
    const CatalogueFileScan scan = scanEsiFile(folder.write("bad.xml", c.text));
    EXPECT_EQ(scan.kind, CatalogueFileScan::Kind::Failed) << c.text;
    EXPECT_NE(scan.error.find(c.reason), std::string::npos) << scan.error;
  }
  EXPECT_EQ(scanEsiFile(folder / "missing.xml").kind, CatalogueFileScan::Kind::Failed);
  // Above the ESI reader's limit: refused by its size, without reading it (a sparse file).
  const std::filesystem::path huge = folder.write("huge.xml", "<EtherCATInfo>");
  // resize_file grows the file sparsely to one byte over the limit, so it must be refused by its
  // size before any parsing.
  std::filesystem::resize_file(huge, EsiXmlDocument::kMaxFileSize + 1);
  const CatalogueFileScan big = scanEsiFile(huge);
  EXPECT_EQ(big.kind, CatalogueFileScan::Kind::Failed);
  EXPECT_NE(big.error.find("too large"), std::string::npos) << big.error;
}

TEST(CatalogueNumberTest, ReadsTheProductCodeForms) {
  // All three forms give the same number: "#x" or "0x" hex in any case, and plain decimal.
  EXPECT_EQ(catalogueNumber("#x1D43052"), 30683218u);
  EXPECT_EQ(catalogueNumber("0x1d43052"), 30683218u);
  EXPECT_EQ(catalogueNumber("30683218"), 30683218u);
  // Surrounding blanks are skipped, "#X" is accepted, and 0xFFFFFFFF is the largest value that
  // fits.
  EXPECT_EQ(catalogueNumber(" #XFFFFFFFF "), 0xFFFFFFFFu);
  // One past 32 bits, an empty hex part, a letter inside decimal and an empty string all give no
  // value.
  EXPECT_FALSE(catalogueNumber("#x100000000"));
  EXPECT_FALSE(catalogueNumber("#x"));
  EXPECT_FALSE(catalogueNumber("12a"));
  EXPECT_FALSE(catalogueNumber(""));
}

// Fixture: ESI files in one folder, the database in another, and a database opened freshly for
// each test.
class CatalogueIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    esi.write("Nordwerk/Terminals.xml", kTerminals);
    // The upper-case extension is still read as an ESI file.
    esi.write("Kessler/Drives.XML", kDrives);
    esi.write("Nordwerk/Modules/Modules.xml", kModules);
    // Not an .xml name, so refresh never counts or reads it.
    esi.write("Nordwerk/readme.txt", "not an ESI file name");
    ASSERT_TRUE(catalogue.open(db / kCatalogueFileName)) << catalogue.error();
  }
  CatalogueRefreshReport refresh() { return catalogue.refresh({esi.path()}); }

  TempFolder esi;
  TempFolder db;
  Catalogue catalogue;
};

TEST_F(CatalogueIndexTest, RefreshReadsOnlyNewAndChangedFilesAndDropsRemovedOnes) {
  const std::string broken = esi.write("Broken.xml", "<EtherCATInfo><Vendor>").string();
  CatalogueRefreshReport r = refresh();
  EXPECT_TRUE(r.error.empty()) << r.error;
  // Four files are read: Terminals, Drives, Modules and Broken. The 5 devices are the four
  // terminals plus the drive, and Broken is the one failure.
  EXPECT_EQ(r.filesRead, 4);
  EXPECT_EQ(r.filesUnchanged, 0);
  EXPECT_EQ(r.devices, 5);
  ASSERT_EQ(r.failures.size(), 1u);
  EXPECT_EQ(r.failures[0].file, broken);

  // Nothing changed: nothing read, the broken file not tried again.
  r = refresh();
  EXPECT_EQ(r.filesRead, 0);
  // The previously failed file counts among the 4 unchanged ones and is not retried.
  EXPECT_EQ(r.filesUnchanged, 4);
  EXPECT_TRUE(r.failures.empty());
  EXPECT_EQ(r.devices, 5);

  // A changed file is read again and replaces its devices; a removed one leaves the index.
  esi.write("Kessler/Drives.XML",
            esiFile("Kessler Antriebe", device("KA-Servo", "0x1D43052", "#x3", "Servo drive KA") +
                                            device("KA-Step", "#x99", "#x1", "Stepper KA")));
  std::filesystem::remove(esi / "Nordwerk/Terminals.xml");
  r = refresh();
  // Only Drives.XML is read again. Terminals is removed, Modules and Broken are unchanged, and the
  // 2 devices are the new drive contents.
  EXPECT_EQ(r.filesRead, 1);
  EXPECT_EQ(r.filesRemoved, 1);
  EXPECT_EQ(r.filesUnchanged, 2);
  EXPECT_EQ(r.devices, 2);
  EXPECT_TRUE(catalogue.search("NW3602").empty());
  std::vector<std::string> ka = types(catalogue.search("KA"));
  std::sort(ka.begin(), ka.end());
  EXPECT_EQ(ka, (std::vector<std::string>{"KA-Servo/#x3", "KA-Step/#x1"}));

  // The broken file, mended, is read again.
  esi.write("Broken.xml", esiFile("Mended", device("MX1", "#x5", "#x1", "Mended device")));
  // The rewritten Broken.xml counts as changed, so it is read and now indexed.
  r = refresh();
  EXPECT_EQ(r.filesRead, 1);
  EXPECT_TRUE(r.failures.empty());
  EXPECT_EQ(types(catalogue.search("MX1")), (std::vector<std::string>{"MX1/#x1"}));
}

TEST_F(CatalogueIndexTest, SearchFindsByOrderNameProductCodeFormsNameWordsAndVendor) {
  ASSERT_TRUE(refresh().error.empty());
  struct Case {
    const char* text;
    std::vector<std::string> expected;
  };
  // Expected order: the exact type first with its newer revision #x00120000 ahead of #x00100000,
  // then the -0010 variant.
  const std::vector<std::string> nw3602 = {"NW3602/#x00120000", "NW3602/#x00100000",
                                           "NW3602-0010/#x0012000A"};
  const Case cases[] = {
      {"NW3602", nw3602},  // the exact order name first, newest revision first
      {"nw36", nw3602},    // type-ahead, any case
      {"NW3602-0010", {"NW3602-0010/#x0012000A"}},
      {"#x0E123052", nw3602},
      {"0xE123052", nw3602},
      {"236073042", nw3602},  // decimal
      {"#x1D43052", {"NW1008/1", "KA-Servo/#x2"}},
      {"30683218", {"NW1008/1", "KA-Servo/#x2"}},
      {"thermo", {"NW3602-0010/#x0012000A"}},
      {"Kessler", {"KA-Servo/#x2"}},
      {"digital nw", {"NW1008/1"}},
      {"analog inputs 0010", {"NW3602-0010/#x0012000A"}},
      {"ModOnly", {}},  // module description files hold no devices
      {"nothing-like-it", {}},
      {"NW1008\")* OR", {}},  // query syntax in the text is only text
      {"NW1008\")*", {"NW1008/1"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> found = types(catalogue.search(c.text));
    // The two devices sharing code 0x1D43052 are sorted descending before comparing, so the test
    // does not depend on the order search returns them in.
    if (std::string(c.text).rfind("#x1D4", 0) == 0 || std::string(c.text) == "30683218")
      std::sort(found.begin(), found.end(), std::greater<>());
    EXPECT_EQ(found, c.expected) << c.text;
  }
  // An empty query returns every indexed device.
  const std::vector<CatalogueEntry> all = catalogue.search("");
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[0].device.vendorName, "Kessler Antriebe");
  const std::vector<CatalogueEntry> found = catalogue.search("NW1008");
  ASSERT_EQ(found.size(), 1u);
  // Entries carry the full file path and the device's position within that file.
  EXPECT_EQ(found[0].file, (esi / "Nordwerk/Terminals.xml").string());
  EXPECT_EQ(found[0].device.position, 3);
  // The second argument caps the number of results.
  EXPECT_EQ(catalogue.search("NW", 2).size(), 2u);
}

TEST_F(CatalogueIndexTest, AMissingFolderIsReportedAndKeepsItsFilesAndCancelStopsEarly) {
  ASSERT_EQ(refresh().devices, 5);
  const std::filesystem::path missing = esi / "gone";
  // Refreshing with only a missing folder reports it and drops all three files indexed from the
  // esi folder, leaving no devices.
  CatalogueRefreshReport r = catalogue.refresh({missing});
  ASSERT_EQ(r.folderProblems.size(), 1u);
  EXPECT_EQ(r.folderProblems[0].reason, "does not exist");
  EXPECT_EQ(r.filesRemoved, 3);  // the files of the folder not listed any more leave
  EXPECT_EQ(r.devices, 0);

  ASSERT_EQ(refresh().devices, 5);
  // A listed folder that cannot be read keeps what the index knows of it.
  std::filesystem::rename(esi / "Kessler", esi / "Kessler.moved");
  // The Kessler folder is listed but unreadable, so its drive stays indexed and nothing is
  // removed.
  r = catalogue.refresh({esi / "Nordwerk", esi / "Kessler"});
  EXPECT_EQ(r.folderProblems.size(), 1u);
  EXPECT_EQ(r.filesRemoved, 0);
  EXPECT_EQ(r.devices, 5);

  // Cancel is already set before the call, so refresh stops early: the other folder's drive is not
  // added and the esi files are not dropped.
  std::atomic<bool> cancel{true};
  TempFolder other;
  other.write("x.xml", kDrives);
  r = catalogue.refresh({other.path()}, {}, &cancel);
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(catalogue.deviceCount(), 5);
}

TEST(CatalogueDatabaseTest, ACorruptOrOlderDatabaseIsRebuilt) {
  TempFolder folder;
  folder.write("esi/d.xml", kDrives);
  const std::filesystem::path file = folder / "cat.sqlite";
  // Each reopen must succeed on the damaged file, start empty and rebuild from the esi folder; it
  // returns the number of "KA" hits afterwards.
  const auto reopened = [&] {
    Catalogue catalogue;
    EXPECT_TRUE(catalogue.open(file)) << catalogue.error();
    EXPECT_EQ(catalogue.deviceCount(), 0);
    const CatalogueRefreshReport r = catalogue.refresh({folder / "esi"});
    EXPECT_TRUE(r.error.empty()) << r.error;
    return catalogue.search("KA").size();
  };
  // 5000 identical filler bytes, which do not form an SQLite database.
  folder.write("cat.sqlite", std::string(5000, '\x5a'));  // not a database
  EXPECT_EQ(reopened(), 1u);
  {
    // A database of an older layout: another table, another version.
    std::filesystem::remove(file);
    sqlite::Database old;
    old.open(file, 1000);
    // A table of a different shape under the expected name, and user_version 0, mark the older
    // layout.
    old.exec("CREATE TABLE devices(x); PRAGMA user_version = 0");
  }
  EXPECT_EQ(reopened(), 1u);
  {
    // A database whose pages were overwritten after its header.
    std::string bytes = test::readFile(file);
    ASSERT_GT(bytes.size(), 4096u);
    // The first 100 bytes (the SQLite header) are kept and everything after is overwritten. The
    // -wal and -shm files are removed so no journal can restore the pages.
    std::fill(bytes.begin() + 100, bytes.end(), '\x7f');
    std::filesystem::remove(std::filesystem::path(file.string() + "-wal"));
    std::filesystem::remove(std::filesystem::path(file.string() + "-shm"));
    folder.write("cat.sqlite", bytes);
  }
  EXPECT_EQ(reopened(), 1u);
}

TEST(CatalogueDatabaseTest, TwoConnectionsShareOneFile) {
  TempFolder folder;
  folder.write("a/d.xml", kDrives);
  folder.write("a/t.xml", kTerminals);
  Catalogue writer;
  Catalogue reader;
  ASSERT_TRUE(writer.open(folder / "cat.sqlite"));
  ASSERT_TRUE(reader.open(folder / "cat.sqlite"));
  EXPECT_EQ(writer.refresh({folder / "a"}).devices, 5);
  EXPECT_EQ(reader.search("NW3602").size(), 3u);
  // The reader's refresh finds both files already recorded by the writer, so nothing is read
  // again.
  EXPECT_EQ(reader.refresh({folder / "a"}).filesUnchanged, 2);
}

TEST(CatalogueDatabaseTest, TwoWritersAtOnceLeaveOneWholeIndex) {
  TempFolder folder;
  folder.write("a/d.xml", kDrives);
  folder.write("a/t.xml", kTerminals);
  const std::filesystem::path file = folder / "cat.sqlite";
  std::vector<CatalogueRefreshReport> reports(2);
  {
    std::vector<std::thread> writers;
    for (std::size_t w = 0; w < reports.size(); ++w) {
      // w is captured by value so each thread fills only its own report.
      writers.emplace_back([&, w] {
        Catalogue catalogue;
        if (catalogue.open(file)) {
          reports[w] = catalogue.refresh({folder / "a"});
        } else {
          reports[w].error = catalogue.error();
        }
      });
    }
    for (std::thread& t : writers)
      t.join();
  }
  for (const CatalogueRefreshReport& r : reports) {
    EXPECT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.devices, 5);
  }
  Catalogue check;
  ASSERT_TRUE(check.open(file));
  // After both concurrent refreshes the index holds the 5 devices once each, not duplicated.
  EXPECT_EQ(check.deviceCount(), 5);
  EXPECT_EQ(check.search("NW3602").size(), 3u);
}

TEST(CatalogueMatchQueryTest, WordsBecomePrefixTermsAndHexCodesTheCodeForm) {
  EXPECT_EQ(catalogueMatchQuery("EL36"), "\"EL36\"*");
  // Text is split at blanks, hyphens and periods, and each word becomes a quoted prefix term.
  EXPECT_EQ(catalogueMatchQuery(" EL3602-0010  Diff. "), "\"EL3602\"* \"0010\"* \"Diff\"*");
  // Hex codes with "#x" or "0X" become "x" plus lower-case digits, with leading zeros dropped.
  EXPECT_EQ(catalogueMatchQuery("#x01D43052"), "\"x1d43052\"*");
  EXPECT_EQ(catalogueMatchQuery("0X1d4"), "\"x1d4\"*");
  // Quotes, hyphens and stars alone leave no word, so the query is empty.
  EXPECT_EQ(catalogueMatchQuery("\"-*"), "");
}

}  // namespace
}  // namespace quillon

namespace quillon {
namespace {

TEST(CatalogueFoldersTest, UserFoldersThenEveryProjectsEsiFiles) {
  TempFolder projects;
  std::filesystem::create_directories(projects / "B/ESI_Files");
  std::filesystem::create_directories(projects / "A/ESI_Files");
  std::filesystem::create_directories(projects / "C");  // no ESI_Files yet
  // The duplicate "/vendor/esi" and the blank entry are dropped. Each project's ESI_Files folder
  // follows the user folders in name order, A's only once, and C, which has none, adds nothing.
  const std::vector<std::filesystem::path> folders = catalogueFolders(
      {"/vendor/esi", "", "/vendor/esi", (projects / "A/ESI_Files").string()}, projects.path());
  EXPECT_EQ(folders, (std::vector<std::filesystem::path>{"/vendor/esi", projects / "A/ESI_Files",
                                                         projects / "B/ESI_Files"}));
  // No user folders and a missing projects folder give an empty list.
  EXPECT_EQ(catalogueFolders({}, projects / "missing").size(), 0u);
}

TEST(CatalogueTreeTest, VendorGroupDeviceAndRevisionsNewestFirst) {
  const auto entry = [](const char* vendor, const char* group, const char* type, const char* code,
                        const char* revision) {
    CatalogueEntry e;
    e.device.vendorName = vendor;
    e.device.groupName = group;
    e.device.type = type;
    e.device.productCode = code;
    e.device.revision = revision;
    return e;
  };
  const std::vector<CatalogueTreeVendor> tree = catalogueTree({
      entry("V1", "G1", "T1", "#x10", "#x1"),
      entry("V2", "G9", "T9", "#x90", "#x1"),
      entry("V1", "G1", "T1", "0x10", "#x3"),
      entry("V1", "G1", "T1", "#x11", "#x2"),
      entry("V1", "G2", "T2", "#x20", "#x1"),
  });
  ASSERT_EQ(tree.size(), 2u);
  EXPECT_EQ(tree[0].name, "V1");
  ASSERT_EQ(tree[0].groups.size(), 2u);
  const std::vector<CatalogueTreeDevice>& devices = tree[0].groups[0].devices;
  // "#x10" and "0x10" are the same code, so those T1 entries merge into one device whose revisions
  // run newest first.
  ASSERT_EQ(devices.size(), 2u);  // T1 with code 0x10 (two forms), T1 with code 0x11
  ASSERT_EQ(devices[0].revisions.size(), 2u);
  EXPECT_EQ(devices[0].revisions[0].device.revision, "#x3");
  EXPECT_EQ(devices[0].revisions[1].device.revision, "#x1");
}

TEST(CatalogueChoiceTest, ChoosesThePositionOnlyWhileTheFileHoldsThatDevice) {
  CatalogueDevice device;
  device.position = 1;
  device.productCode = "#x2";
  device.revision = "#x5";
  bool changed = true;
  // Making the chooser resets changed to false.
  const DeviceChooser choose = catalogueDeviceChooser(device, changed);
  EXPECT_FALSE(changed);
  // Position 1 holds the same product code and revision, so the chooser returns 1.
  EXPECT_EQ(choose({{"A", "V", "#x1", "#x5"}, {"B", "V", "#x2", "#x5"}}), 1);
  EXPECT_FALSE(changed);
  // The revision at position 1 differs, so the result is -1 and changed is set.
  EXPECT_EQ(choose({{"A", "V", "#x1", "#x5"}, {"B", "V", "#x2", "#x6"}}), -1);
  EXPECT_TRUE(changed);
  // The list has no position 1, so the result is -1.
  EXPECT_EQ(choose({{"A", "V", "#x1", "#x5"}}), -1);

  TempFolder folder;
  const std::string file = folder.write("t.xml", kTerminals).string();
  const CatalogueFileScan scan = scanEsiFile(file);
  ASSERT_EQ(scan.devices.size(), 4u);
  EXPECT_TRUE(catalogueDeviceIsCurrent(file, scan.devices[3]));
  CatalogueDevice moved = scan.devices[3];
  moved.position = 2;
  // The file holds a different device at position 2 and none at 4, so both moved copies are not
  // current.
  EXPECT_FALSE(catalogueDeviceIsCurrent(file, moved));
  moved.position = 4;
  EXPECT_FALSE(catalogueDeviceIsCurrent(file, moved));
}

}  // namespace
}  // namespace quillon
