// The EtherCAT master editor on a project that is not whole: a slave whose ESI file is missing
// stays in its place as a greyed row, and a document that cannot be read is never saved over.
#include <fstream>
#include <sstream>

#include <QBrush>
#include <QtTest>
#include <pugixml.hpp>

#include "EtherCATEditorDriver.h"
#include "GuiTest.h"
#include "core/ethercat/ConfigurationDocument.h"

using namespace quillon;
using namespace quillon::gui;
using namespace quillon::gui::test;
namespace fs = std::filesystem;

namespace {

// Each test copies the demo project into the harness, changes it on disk, and then drives the
// editor inside `runEditor`. Inside the callback it clicks widgets and reads the grid model.
// Afterwards it checks three things: the messages in `h.prompts`, that `h.modal.leftOpen` is
// empty, and the bytes or slave elements that were saved. A slave whose ESI file has been removed
// must keep its element and move with its row. If that slave is enabled, OK is refused until it is
// deleted. A truncated document opens read-only and its bytes never change.
const fs::path kDemo = fs::path(QUILLON_FIXTURES_DIR) / ".." / ".." / "examples" / "DemoLine";
const char* const kDrive = "Norvane NV-Drive.xml";

// Binary mode keeps line endings as they are, so the before and after contents are compared byte
// for byte.
std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The slave elements of a document, printed without indentation.
QStringList deviceElements(const fs::path& document) {
  pugi::xml_document xml;
  // `parse_ws_pcdata_single` keeps whitespace-only text that is an element's only child, and
  // `format_raw` prints without indentation, so equal elements give equal strings. A failed load
  // leaves the document empty and the list empty.
  xml.load_file(document.c_str(), pugi::parse_default | pugi::parse_ws_pcdata_single);
  QStringList elements;
  for (pugi::xml_node device :
       xml.child("EtherCAT_Master").child("EtherCAT_List_Devices").children()) {
    std::ostringstream out;
    device.print(out, "", pugi::format_raw);
    elements << QString::fromStdString(out.str());
  }
  return elements;
}

// Opens a copy of the demo project; `driveEnabled` false disables the drive (row 3) first.
// Then its ESI file is taken away.
void openDemoWithoutDrive(Harness& h, bool driveEnabled) {
  h.start();
  // The copy lives in the harness's projects directory, so the example itself is never changed.
  fs::copy(kDemo, h.state.Projects_Dir / "DemoLine", fs::copy_options::recursive);
  openProject(h.state, "DemoLine");
  if (!driveEnabled) {
    std::vector<TESI_File> line =
        Load_Configuration(h.state.files.EtherCAT_Master, h.state.files.ESI_Files);
    // Index 2 is the third slave, shown as grid row 3; `at` throws if the line has fewer slaves.
    line.at(2).Enable = false;
    // This is saved while the drive's ESI file still exists, so the drive can still be resolved
    // when the line is loaded and disabled.
    QVERIFY(Save_Configuration(h.state.files.EtherCAT_Master, line));
  }
  // The file is removed last, after the optional load and save above, which still need it.
  fs::remove(h.state.files.ESI_Files / kDrive);
}

}  // namespace

class EtherCATUnresolvedTest : public QObject {
  Q_OBJECT

 private slots:
  void greyedRowSurvivesOk() {
    Harness h;
    openDemoWithoutDrive(h, false);
    const QStringList before = deviceElements(h.state.files.EtherCAT_Master);
    QCOMPARE(before.size(), 3);
    runEditor(h, [&](TFEtherCATMaster& editor) {
      QCOMPARE(editor.DevList.size(), size_t(3));
      const QAbstractItemModel& grid = *editor.EtherCAT_Devices->model();
      QCOMPARE(cellText(*editor.EtherCAT_Devices, 2, DeviceGridModel::kDeviceName),
               QString("ESI file missing: Norvane NV-Drive.xml"));
      QCOMPARE(grid.index(2, DeviceGridModel::kDeviceName).data(Qt::ForegroundRole).value<QBrush>(),
               QBrush(Qt::gray));
      // Nothing of it can be edited, not even its check box.
      for (int c = 0; c < DeviceGridModel::kColumns; ++c)
        QVERIFY(!(grid.flags(grid.index(2, c)) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)));
      // Selecting the greyed row must not enable PDO mapping for a slave that has no ESI data.
      editor.EtherCAT_Devices->selectRow(2);
      QVERIFY(!editor.Btn_PDO_Mapping_EtherCAT_Slave->isEnabled());
      // It moves with the line.
      editor.Btn_Move_Up->click();
      // Moving up takes the greyed row from index 2 to index 1.
      QCOMPARE(cellText(*editor.EtherCAT_Devices, 1, DeviceGridModel::kDeviceName),
               QString("ESI file missing: Norvane NV-Drive.xml"));
      editor.Btn_OK->click();
    });
    // Nothing is cleared before the editor opens, so this warning is the one raised when the line
    // is loaded, listing each missing file name.
    QCOMPARE(h.prompts.log(),
             (QStringList{"warning: The ESI files of these slaves are missing from ESI_Files. The "
                          "slaves are kept unchanged but cannot be edited until the files are "
                          "added again: Norvane NV-Drive.xml"}));
    QVERIFY(h.modal.leftOpen.isEmpty());
    const QStringList after = deviceElements(h.state.files.EtherCAT_Master);
    // The saved order 0, 2, 1 follows the move; the unresolved element is written back unchanged
    // and only its place differs.
    QCOMPARE(after, (QStringList{before[0], before[2], before[1]}));
  }

  void enabledUnresolvedSlaveRefusesOk() {
    Harness h;
    openDemoWithoutDrive(h, true);
    const std::string old = readText(h.state.files.EtherCAT_Master);
    runEditor(h, [&](TFEtherCATMaster& editor) {
      // This drops the opening warning, so the log holds only what OK reports.
      h.prompts.clear();
      editor.Btn_OK->click();
      QCOMPARE(h.prompts.log(),
               (QStringList{"error: EtherCAT Master Devices List Row 3. ESI file missing: "
                            "Norvane NV-Drive.xml. Add the file to ESI_Files or disable the "
                            "slave"}));
      // Deleting it is the way out.
      editor.EtherCAT_Devices->selectRow(2);
      // The Yes answer is queued before the click so that it answers the delete confirmation.
      h.prompts.answers.push_back(Prompts::Answer::Yes);
      editor.Btn_Delete_EtherCAT_Slave->click();
      QCOMPARE(editor.DevList.size(), size_t(2));
      editor.Btn_OK->click();
    });
    QVERIFY(h.modal.leftOpen.isEmpty());
    QCOMPARE(deviceElements(h.state.files.EtherCAT_Master).size(), 2);
    // The file must differ from before because the deleted slave's element is gone.
    QVERIFY(readText(h.state.files.EtherCAT_Master) != old);
  }

  void unreadableDocumentOpensReadOnly() {
    Harness h;
    h.start();
    fs::copy(kDemo, h.state.Projects_Dir / "DemoLine", fs::copy_options::recursive);
    openProject(h.state, "DemoLine");
    const std::string whole = readText(h.state.files.EtherCAT_Master);
    // Only the first 20000 bytes are kept, which leaves a document whose parse stops partway, as
    // the "line" in the expected error shows.
    const std::string cut = whole.substr(0, 20000);
    {
      // The stream closes at the end of this block, so the cut file is flushed before the editor
      // reads it.
      std::ofstream out(h.state.files.EtherCAT_Master, std::ios::binary | std::ios::trunc);
      out << cut;
    }
    runEditor(h, [&](TFEtherCATMaster& editor) {
      QVERIFY(editor.ReadOnly);
      const QStringList log = h.prompts.log();
      QCOMPARE(log.size(), 1);
      QVERIFY(
          log[0].startsWith("error: The EtherCAT Master configuration could not be read "
                            "whole and is opened read-only: line "));
      h.prompts.clear();
      editor.Btn_OK->click();
      QCOMPARE(h.prompts.log(),
               (QStringList{"error: The configuration is opened read-only: it cannot be saved."}));
      // OK is refused while the editor is read-only, so the dialog is closed with `reject`.
      editor.reject();
    });
    // The read-only editor must leave exactly the cut bytes on disk.
    QCOMPARE(readText(h.state.files.EtherCAT_Master), cut);
  }
};

QUILLON_GUI_TEST(EtherCATUnresolvedTest)
#include "EtherCATUnresolvedTest.moc"
