// The PDO mapping editor's rules on a slave model: the working copy and its apply, the
// selection rules, the insert candidates and the removal of entries.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EsiTestSupport.h"
#include "core/ethercat/PdoMapping.h"

namespace quillon {
namespace {

using test::preparedFixture;

// PDO numbers of the fixture: TxPdos first, then RxPdos.
constexpr int kA = 0;      // mapped by default, excludes B, first entry fixed
constexpr int kB = 1;      // excluded by A
constexpr int kC = 2;      // maps #x6000:2 as A does
constexpr int kD = 3;      // excludes A
constexpr int kFixed = 4;  // a fixed PDO
constexpr int kOut = 5;    // mapped by default
constexpr int kOutB = 6;   // maps #x6000:2 on the output side

TESI_File mappingSlave() {
  return preparedFixture("pdo_mapping.xml");
}

std::vector<std::string> contentNames(const TESI_File& slave, int pdo) {
  std::vector<std::string> names;
  for (const PdoContentRow& row : Show_Data_PDO(slave, pdo))
    names.push_back(row.Name);
  return names;
}

std::vector<std::string> candidateIndexes(const TESI_File& slave, int pdo) {
  std::vector<std::string> indexes;
  for (const TPDOMapVar* item : Insert_PDO_Candidates(slave, pdo))
    indexes.push_back(item->Index_ + ":" + item->SubIndex);
  return indexes;
}

// Gives every entry of the fixed input list a position, to see whether they survive.
void placeFixedInputs(TESI_File& slave) {
  for (TPD_Def& object : slave.PD_In_List) {
    for (TPD_Entry_Def& entry : object.Entry_List)
      entry.Position = "10";
  }
}

TEST(PdoMapping, RowsListTxPdosThenRxPdos) {
  TESI_File slave = mappingSlave();
  Begin_PDO_Mapping(slave);
  ASSERT_EQ(PdoCount(slave), 7);
  const std::vector<PdoMapRow> rows = pdoMapRows(slave);
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[kA].Name, "Inputs A");
  EXPECT_TRUE(rows[kA].Selected);
  EXPECT_TRUE(rows[kA].Input);
  EXPECT_TRUE(rows[kA].Editable);
  EXPECT_FALSE(rows[kB].Selected);
  EXPECT_FALSE(rows[kFixed].Editable);
  EXPECT_EQ(rows[kOut].Name, "Outputs");
  EXPECT_FALSE(rows[kOut].Input);
  EXPECT_TRUE(rows[kOut].Selected);

  const std::optional<PdoAddress> out = pdoAt(slave, kOutB);
  ASSERT_TRUE(out);
  EXPECT_FALSE(out->input);
  EXPECT_EQ(out->index, 1u);
  EXPECT_FALSE(pdoAt(slave, 7));
  EXPECT_FALSE(pdoAt(slave, -1));

  // Content: name, index, sub-index, bit length and data type as the ESI writes them.
  const std::vector<PdoContentRow> content = Show_Data_PDO(slave, kA);
  ASSERT_EQ(content.size(), 2u);
  EXPECT_EQ(content[1].Name, "Byte");
  EXPECT_EQ(content[1].Index, "#x6000");
  EXPECT_EQ(content[1].SubIndex, "2");
  EXPECT_EQ(content[1].BitLen, "8");
  EXPECT_EQ(content[1].DataType, "USINT");
}

TEST(PdoMapping, ExclusionIsRefusedOnlyInTheDirectionTheListsSay) {
  TESI_File slave = mappingSlave();
  Begin_PDO_Mapping(slave);
  // A (selected) names B in its exclude list: B is refused.
  EXPECT_EQ(ACG_PDO_MapCheckBoxChange(slave, kB, true), kMsgPdoExcluded);
  EXPECT_FALSE(slave.TxPdo_Map[kB].App_PDO_Map_Select);
  // D names A, but A does not name D: D's own list plays no part, so D is accepted.
  EXPECT_EQ(ACG_PDO_MapCheckBoxChange(slave, kD, true), 0);
  EXPECT_TRUE(slave.TxPdo_Map[kD].App_PDO_Map_Select);
  // With A deselected, B is free.
  EXPECT_EQ(ACG_PDO_MapCheckBoxChange(slave, kA, false), 0);
  EXPECT_EQ(ACG_PDO_MapCheckBoxChange(slave, kB, true), 0);
  // Selecting A again: D (selected) excludes A now.
  EXPECT_EQ(ACG_PDO_MapCheckBoxChange(slave, kA, true), kMsgPdoExcluded);
}

TEST(PdoMapping, IndexConflictIsRefusedWithinOneDirection) {
  TESI_File slave = mappingSlave();
  Begin_PDO_Mapping(slave);
  // C maps #x6000:2, which A (selected) maps.
  EXPECT_EQ(ACG_PDO_MapCheckBoxChange(slave, kC, true), kMsgPdoIndexInUse);
  EXPECT_FALSE(slave.TxPdo_Map[kC].App_PDO_Map_Select);
  // The output side maps the same object without conflict.
  EXPECT_EQ(ACG_PDO_MapCheckBoxChange(slave, kOutB, true), 0);

  // An entry of A left out no longer counts.
  ASSERT_TRUE(Remove_PDO(slave, kA, 1));
  EXPECT_EQ(ACG_PDO_MapCheckBoxChange(slave, kC, true), 0);
  // C maps #x6000:2 now; A, selected again with all its entries, is refused.
  EXPECT_EQ(ACG_PDO_MapCheckBoxChange(slave, kA, false), 0);
  EXPECT_EQ(ACG_PDO_MapCheckBoxChange(slave, kA, true), kMsgPdoIndexInUse);
}

TEST(PdoMapping, DeselectAndReselectRestoresEveryEntry) {
  TESI_File slave = mappingSlave();
  Begin_PDO_Mapping(slave);
  const std::vector<const TPDOMapVar*> candidates = Insert_PDO_Candidates(slave, kA);
  ASSERT_FALSE(candidates.empty());
  Insert_PDO(slave, kA, candidates.front());
  ASSERT_TRUE(Remove_PDO(slave, kA, 1));
  EXPECT_EQ(contentNames(slave, kA), (std::vector<std::string>{"Word", "Counter"}));

  EXPECT_EQ(ACG_PDO_MapCheckBoxChange(slave, kA, false), 0);
  EXPECT_EQ(ACG_PDO_MapCheckBoxChange(slave, kA, true), 0);
  EXPECT_EQ(contentNames(slave, kA), (std::vector<std::string>{"Word", "Byte"}));
  EXPECT_TRUE(slave.TxPdo_Map[kA].List_AppAddPDO.empty());
}

TEST(PdoMapping, RemoveKeepsFixedEntriesAndFixedPdos) {
  TESI_File slave = mappingSlave();
  Begin_PDO_Mapping(slave);
  // Row 0 of A is a fixed entry of an editable PDO.
  EXPECT_TRUE(pdoEditable(slave, kA));
  EXPECT_FALSE(Remove_PDO(slave, kA, 0));
  EXPECT_EQ(contentNames(slave, kA), (std::vector<std::string>{"Word", "Byte"}));
  // A fixed PDO changes in no way.
  ASSERT_EQ(ACG_PDO_MapCheckBoxChange(slave, kFixed, true), 0);
  EXPECT_FALSE(pdoEditable(slave, kFixed));
  EXPECT_FALSE(Remove_PDO(slave, kFixed, 0));
  EXPECT_EQ(contentNames(slave, kFixed), (std::vector<std::string>{"F"}));
  // Rows beyond the content do nothing.
  EXPECT_FALSE(Remove_PDO(slave, kA, 2));
  EXPECT_FALSE(Remove_PDO(slave, kA, -1));

  // An inserted object is removed by its row after the visible ESI entries.
  const std::vector<const TPDOMapVar*> candidates = Insert_PDO_Candidates(slave, kA);
  Insert_PDO(slave, kA, candidates.at(0));
  Insert_PDO(slave, kA, candidates.at(1));
  ASSERT_TRUE(Remove_PDO(slave, kA, 1));  // "Byte"
  ASSERT_TRUE(Remove_PDO(slave, kA, 1));  // the first inserted object
  EXPECT_EQ(contentNames(slave, kA), (std::vector<std::string>{"Word", "Status"}));
}

TEST(PdoMapping, InsertCandidatesLeaveOutMappedObjectsButOfferInsertedOnes) {
  TESI_File slave = mappingSlave();
  Begin_PDO_Mapping(slave);
  // The catalogue holds #x6000:1, #x6000:2 (the record's mappable members), #x6010, #x6011;
  // A maps both members of #x6000.
  EXPECT_EQ(candidateIndexes(slave, kA), (std::vector<std::string>{"#x6010:0", "#x6011:0"}));
  // Not selected: nothing is offered, and nothing can be inserted.
  EXPECT_TRUE(Insert_PDO_Candidates(slave, kB).empty());
  const TPDOMapVar* counter = Insert_PDO_Candidates(slave, kA).front();
  Insert_PDO(slave, kB, counter);
  EXPECT_TRUE(slave.TxPdo_Map[kB].List_AppAddPDO.empty());

  // Inserted once, it is still offered.
  Insert_PDO(slave, kA, counter);
  EXPECT_EQ(candidateIndexes(slave, kA), (std::vector<std::string>{"#x6010:0", "#x6011:0"}));
  // A left-out entry frees its object.
  ASSERT_TRUE(Remove_PDO(slave, kA, 1));
  EXPECT_EQ(candidateIndexes(slave, kA),
            (std::vector<std::string>{"#x6000:2", "#x6010:0", "#x6011:0"}));
  // Outputs offer the output catalogue.
  EXPECT_EQ(candidateIndexes(slave, kOut), (std::vector<std::string>{"#x7010:0"}));
}

TEST(PdoMapping, OkWithoutChangeKeepsPlacements) {
  TESI_File slave = mappingSlave();
  placeFixedInputs(slave);
  Begin_PDO_Mapping(slave);
  // Changes undone before OK are no change.
  ASSERT_EQ(ACG_PDO_MapCheckBoxChange(slave, kD, true), 0);
  ASSERT_EQ(ACG_PDO_MapCheckBoxChange(slave, kD, false), 0);
  EXPECT_FALSE(Apply_PDO_Mapping(slave));
  ASSERT_EQ(slave.PD_In_List.size(), 1u);
  EXPECT_EQ(slave.PD_In_List[0].Entry_List[1].Position, "10");
}

TEST(PdoMapping, OkWithChangeRebuildsAndKeepsThePlacementsOfUnchangedEntries) {
  TESI_File slave = preparedFixture("pdo_mapping.xml");
  placeFixedInputs(slave);
  slave.PD_Out_List.at(0).Entry_List.at(0).Position = "20";
  Begin_PDO_Mapping(slave);
  const TPDOMapVar* counter = Insert_PDO_Candidates(slave, kA).front();
  Insert_PDO(slave, kA, counter);
  ASSERT_TRUE(Remove_PDO(slave, kA, 1));
  ASSERT_EQ(ACG_PDO_MapCheckBoxChange(slave, kD, true), 0);
  EXPECT_TRUE(Apply_PDO_Mapping(slave));

  // The applied state, and the working lists emptied.
  EXPECT_TRUE(slave.TxPdo_Map[kA].EntryList[1].Removed);
  EXPECT_EQ(slave.TxPdo_Map[kA].List_AddPDO, (std::vector<const TPDOMapVar*>{counter}));
  EXPECT_TRUE(slave.TxPdo_Map[kA].List_AppAddPDO.empty());
  EXPECT_TRUE(slave.TxPdo_Map[kD].PDO_Map_Select);

  // Rebuilt lists: A without "Byte" and with the inserted object, then D. The entry of A that
  // stayed and the untouched output keep their places; only the new entries start unplaced.
  ASSERT_EQ(slave.PD_In_List.size(), 2u);
  ASSERT_EQ(slave.PD_In_List[0].Entry_List.size(), 2u);
  EXPECT_EQ(slave.PD_In_List[0].Entry_List[0].Position, "10");
  EXPECT_EQ(slave.PD_In_List[0].Entry_List[1].Name, "Counter");
  EXPECT_EQ(slave.PD_In_List[0].Entry_List[1].Index, "#x6010");
  EXPECT_EQ(slave.PD_In_List[0].Entry_List[1].Position, "");
  EXPECT_EQ(slave.PD_In_List[1].Name, "Inputs D");
  for (const TPD_Entry_Def& entry : slave.PD_In_List[1].Entry_List)
    EXPECT_EQ(entry.Position, "");
  EXPECT_EQ(slave.PD_Out_List.at(0).Entry_List.at(0).Position, "20");

  // A second round without change keeps the applied state.
  Begin_PDO_Mapping(slave);
  EXPECT_EQ(slave.TxPdo_Map[kA].List_AppAddPDO, (std::vector<const TPDOMapVar*>{counter}));
  EXPECT_TRUE(slave.TxPdo_Map[kA].EntryList[1].App_Rem);
  EXPECT_FALSE(Apply_PDO_Mapping(slave));
}

TEST(PdoMapping, ASlaveWithoutDeviceIsHarmless) {
  TESI_File empty;
  Begin_PDO_Mapping(empty);
  EXPECT_EQ(PdoCount(empty), 0);
  EXPECT_TRUE(pdoMapRows(empty).empty());
  EXPECT_EQ(ACG_PDO_MapCheckBoxChange(empty, 0, true), 0);
  EXPECT_TRUE(Show_Data_PDO(empty, 0).empty());
  EXPECT_TRUE(Insert_PDO_Candidates(empty, 0).empty());
  EXPECT_FALSE(Remove_PDO(empty, 0, 0));
  EXPECT_FALSE(Apply_PDO_Mapping(empty));
}

}  // namespace
}  // namespace quillon

namespace quillon {
namespace {

TEST(PdoMapping, HexSubIndexOfAMappedEntryHidesThatObjectOnly) {
  TESI_File slave = preparedFixture("pdo_mapping_hex_subindex.xml");
  Begin_PDO_Mapping(slave);
  // #x01 reads as sub-index 1 by the ESI number rule, not as "no number" (0).
  EXPECT_EQ(candidateIndexes(slave, 0), std::vector<std::string>{"#x6000:2"});
}

}  // namespace
}  // namespace quillon
