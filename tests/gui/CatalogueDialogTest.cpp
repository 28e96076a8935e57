// The device catalogue: "Add from Catalogue…" in the EtherCAT master editor finds a device
// among the catalogue folders' ESI files and adds it as "Add" would; the Options keep the
// catalogue folders in the desktop settings.
#include <fstream>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

#include "EtherCATEditorDriver.h"
#include "GuiTest.h"
#include "core/catalogue/CatalogueScan.h"
#include "core/ethercat/ConfigurationDocument.h"
#include "gui/catalogue/CatalogueFoldersPage.h"
#include "gui/catalogue/CatalogueSettings.h"
#include "gui/catalogue/TFCatalogue.h"
#include "gui/shell/TFSoftOptions.h"

using namespace quillon;
using namespace quillon::gui;
using namespace quillon::gui::test;
namespace fs = std::filesystem;

// Each test builds its own Harness, sets the catalogue folders through CatalogueSettings when
// needed, and drives TFCatalogue from an h.modal.expect handler that is queued before the click
// that opens the dialog.
class CatalogueDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // A slave added from the catalogue must equal one added through Add with the same file and
  // device position, down to the written configuration text.
  void addFromCatalogueEqualsAddWithTheSameFileAndDevice() {
    Harness h;
    startWithProject(h);
    // corpusEsi("") gives the corpus ESI folder itself, which becomes the only catalogue folder.
    CatalogueSettings(h.state.Exe_Dir).setFolders({corpusEsi("").string()});
    int position = -1;
    std::string file;
    runEditor(h, [&](TFEtherCATMaster& editor) {
      QCOMPARE(editor.Btn_Add_From_Catalogue->text(), QString("Add from Catalogue…"));
      // The handler runs when the next modal dialog shows, so it has to be queued before the click
      // at Btn_Add_From_Catalogue.
      h.modal.expect([&](QDialog& d) {
        auto& dialog = static_cast<TFCatalogue&>(d);
        // Indexing runs in the background; the search waits until it ends, for at most 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.indexing(), 30000);
        QVERIFY(dialog.L_Status->text().endsWith("devices in the catalogue"));
        QTest::keyClicks(dialog.E_Search, "EL3602");
        // The best match is chosen: the order name itself, its newest revision.
        const std::optional<CatalogueEntry> chosen = dialog.chosen();
        QVERIFY(chosen);
        QCOMPARE(chosen->device.type, std::string("EL3602"));
        QCOMPARE(chosen->device.revision, std::string("#x00130000"));
        QVERIFY(dialog.L_Details->text().contains("Beckhoff EL3xxx.xml"));
        // The chosen device's tree item has one child per revision, four for EL3602.
        QCOMPARE(dialog.TV_Devices->currentItem()->childCount(), 4);  // four revisions
        position = chosen->device.position;
        file = chosen->file;
        dialog.Btn_OK->click();
      });
      editor.Btn_Add_From_Catalogue->click();
      QCOMPARE(h.modal.shown.last(), QString("FCatalogue"));
      QCOMPARE(editor.DevList.size(), size_t(1));
      // The chosen ESI file is copied into the project's ESI_Files folder under its own name.
      QVERIFY(fs::is_regular_file(h.state.files.ESI_Files / "Beckhoff EL3xxx.xml"));

      // The same file and device through "Add".
      addSlave(h, editor, file, position);
      QCOMPARE(editor.DevList.size(), size_t(2));
      const TESI_File& a = editor.DevList[0];
      const TESI_File& b = editor.DevList[1];
      QCOMPARE(a.DeviceIndex, b.DeviceIndex);
      QCOMPARE(a.ESIFileName, b.ESIFileName);
      QCOMPARE(a.Device()->DeviceType.DevType, std::string("EL3602"));
      QCOMPARE(a.PD_In_List.size(), b.PD_In_List.size());
      QCOMPARE(a.COE_Objects_List.size(), b.COE_Objects_List.size());
      // Comparing the written configurations covers every written field, not just the list sizes
      // checked above.
      QCOMPARE(configurationDocument({a}), configurationDocument({b}));

      // Cancelling the catalogue adds nothing; OK without a device does not close it.
      h.modal.expect([](QDialog& d) {
        auto& dialog = static_cast<TFCatalogue&>(d);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.indexing(), 30000);
        QTest::keyClicks(dialog.E_Search, "no-such-device-anywhere");
        QVERIFY(!dialog.chosen());
        dialog.Btn_OK->click();
        // OK with nothing chosen leaves the dialog open; only Cancel closes it here.
        QVERIFY(dialog.isVisible());
        dialog.Btn_Cancel->click();
      });
      editor.Btn_Add_From_Catalogue->click();
      QCOMPARE(editor.DevList.size(), size_t(2));
      // Queued answer for the question that Cancel asks about the unsaved line.
      h.prompts.answers.push_back(Prompts::Answer::No);  // discard the line
      editor.Btn_Cancel->click();
    });
    QVERIFY(h.modal.leftOpen.isEmpty());
    QVERIFY(h.prompts.log().filter("error").isEmpty());
  }

  // The project's own ESI_Files folder is searched even though no catalogue folder is set.
  void theProjectsEsiFilesAreAlwaysInTheCatalogue() {
    Harness h;
    startWithProject(h);
    fs::create_directories(h.state.files.ESI_Files);
    fs::copy_file(fixtureEsi("three_devices.xml"), h.state.files.ESI_Files / "three.xml");
    runEditor(h, [&](TFEtherCATMaster& editor) {
      h.modal.expect([](QDialog& d) {
        auto& dialog = static_cast<TFCatalogue&>(d);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.indexing(), 30000);
        // A search by product code; the matching device is the second in the file, so its
        // DeviceIndex is 1, counted from zero.
        QTest::keyClicks(dialog.E_Search, "#xABCD");
        QVERIFY(dialog.chosen());
        QCOMPARE(dialog.chosen()->device.name, std::string("Second device"));
        dialog.Btn_OK->click();
      });
      editor.Btn_Add_From_Catalogue->click();
      QCOMPARE(editor.DevList.size(), size_t(1));
      QCOMPARE(editor.DevList[0].DeviceIndex, 1);
      editor.Btn_Cancel->click();
    });
  }

  // When the indexed file changes before OK, the add is refused: nothing is added, nothing is
  // copied, and exactly one error is shown.
  void aFileChangedSinceIndexingIsRefused() {
    Harness h;
    startWithProject(h);
    QTemporaryDir vendor;
    const fs::path folder(vendor.path().toStdString());
    const fs::path file = folder / "three.xml";
    fs::copy_file(fixtureEsi("three_devices.xml"), file);
    CatalogueSettings(h.state.Exe_Dir).setFolders({folder.string()});
    runEditor(h, [&](TFEtherCATMaster& editor) {
      h.modal.expect([&](QDialog& d) {
        auto& dialog = static_cast<TFCatalogue&>(d);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.indexing(), 30000);
        QTest::keyClicks(dialog.E_Search, "Second device");
        QVERIFY(dialog.chosen());
        // The file changes under the open dialog: its second device is now another one.
        std::ofstream(file, std::ios::trunc)
            << "<EtherCATInfo><Descriptions><Devices>"
               "<Device><Type ProductCode=\"#x1\" RevisionNo=\"1\">A</Type></Device>"
               "<Device><Type ProductCode=\"#x2\" RevisionNo=\"1\">Z</Type></Device>"
               "</Devices></Descriptions></EtherCATInfo>";
        dialog.Btn_OK->click();
      });
      editor.Btn_Add_From_Catalogue->click();
      QVERIFY(editor.DevList.empty());
      // The refused file was not copied into the project either.
      QVERIFY(!fs::exists(h.state.files.ESI_Files / "three.xml"));
      editor.Btn_Cancel->click();
    });
    QCOMPARE(h.prompts.log().filter("error").size(), 1);
    QVERIFY(h.prompts.log().filter("error").first().contains("has changed since the catalogue"));
  }

  // The Options page keeps the catalogue folders in QuillonDesktop.ini beside the program, and
  // Cancel discards edits to the list.
  void optionsKeepTheCatalogueFolders() {
    Harness h;
    h.start();
    TFSoftOptions& options = *h.windows->softOptions;
    const QString folder = QString::fromStdString((h.exeDir() / "vendor").string());
    // Replacing chooseFolder opens no file dialog; it returns the same folder on every call.
    options.TS_Catalogue->chooseFolder = [&](QWidget*, const QString&) { return folder; };
    h.modal.expect([&](QDialog&) {
      QCOMPARE(options.PC_Options->tabText(options.PC_Options->indexOf(options.TS_Catalogue)),
               QString("Catalogue Folders"));
      options.TS_Catalogue->Btn_Add_Folder->click();
      // Adding a folder already in the list does not add it twice, so the count stays 1.
      options.TS_Catalogue->Btn_Add_Folder->click();  // once only
      QCOMPARE(options.TS_Catalogue->LB_Folders->count(), 1);
      options.Btn_OK->click();
    });
    options.showModal();
    QCOMPARE(CatalogueSettings(h.exeDir()).folders(),
             std::vector<std::string>{folder.toStdString()});
    QVERIFY(fs::is_regular_file(h.exeDir() / "QuillonDesktop.ini"));
    // Removed, then cancelled: the stored list stays.
    h.modal.expect([&](QDialog&) {
      options.TS_Catalogue->LB_Folders->setCurrentRow(0);
      options.TS_Catalogue->Btn_Remove_Folder->click();
      QCOMPARE(options.TS_Catalogue->LB_Folders->count(), 0);
      // The removal shown in the list is dropped by Cancel, and the stored folder stays.
      options.Btn_Cancel->click();
    });
    options.showModal();
    QCOMPARE(CatalogueSettings(h.exeDir()).folders().size(), size_t(1));
  }
};

QUILLON_GUI_TEST(CatalogueDialogTest)
#include "CatalogueDialogTest.moc"
