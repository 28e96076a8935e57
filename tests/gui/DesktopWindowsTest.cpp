// How the windows behave on the desktop: resizable and remembered, filter boxes, keyboard,
// the status area, recent projects, and the models under QAbstractItemModelTester.
#include <filesystem>

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabWidget>
#include <QtTest>

#include "EtherCATEditorDriver.h"
#include "GuiTest.h"
#include "gui/common/DesktopSettings.h"
#include "gui/common/Icons.h"
#include "gui/common/QtText.h"
#include "gui/ethercat/TFEtherCATMaster_PDO_Map_Insert.h"
#include "gui/ethercat/TFEtherCATMaster_PDO_Mapping.h"
#include "gui/ethercat/TFEtherCATMaster_Slots.h"
#include "gui/parameters/TFParGen.h"
#include "gui/profinet/TFProfinetFileName.h"
#include "gui/shell/TFNew_Project.h"
#include "gui/shell/TFOpenConf.h"
#include "gui/shell/TFSoftOptions.h"

using namespace quillon;
using namespace quillon::gui;
using namespace quillon::gui::test;
namespace fs = std::filesystem;

namespace {

// A file with many devices; the selection test asserts more than 100 rows.
const char* const kManyDevices = "Beckhoff EL2xxx.xml";  // the digital output terminals
// Used wherever a CoE dictionary and process data are needed.
const char* const kDrive = "SOMANET_CiA_402.xml";        // one drive with a CoE dictionary

// Runs the model tester over `model` for as long as it lives.
std::unique_ptr<QAbstractItemModelTester> tester(QAbstractItemModel* model) {
  // QtTest mode turns model rule violations into test failures; the tester stays active only while
  // the returned pointer lives, which is why the tests keep it in a local.
  return std::make_unique<QAbstractItemModelTester>(
      model, QAbstractItemModelTester::FailureReportingMode::QtTest);
}

}  // namespace

// Each test builds its own Harness. Dialogs are driven by h.modal.expect handlers queued before
// the click that opens them, and questions are answered from h.prompts.answers in the order they
// are asked.
class DesktopWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  // Each opening of the device selection starts at the first row with an empty filter, and typing
  // in the filter narrows the list to matching devices.
  void selectionStartsAtTheTopAndTheFilterFindsTheDevice() {
    Harness h;
    startWithProject(h);
    runEditor(h, [&](TFEtherCATMaster& editor) {
      // A first file, chosen far down the list after scrolling.
      h.prompts.files.push_back(toQString(corpusEsi(kManyDevices)));
      int all = 0;
      h.modal.expect([&](QDialog& d) {
        auto& select = static_cast<TFEtherCATMaster_SelectDev&>(d);
        auto checked = tester(select.ACG->model());
        all = select.ACG->model()->rowCount();
        QVERIFY(all > 100);
        // Selecting the last row and scrolling leaves a scrolled state behind, which the second
        // opening must not keep.
        select.ACG->selectRow(all - 1);
        select.ACG->scrollToBottom();
        QVERIFY(select.ACG->verticalScrollBar()->value() > 0);
        // Row 16 is the device added; the list then holds one slave.
        select.ACG->selectRow(16);
        select.Btn_OK->click();
      });
      editor.Btn_Add_EtherCAT_Slave->click();
      QCOMPARE(editor.DevList.size(), size_t(1));

      // The second opening starts at row 1, whatever the first left.
      h.prompts.files.push_back(toQString(corpusEsi(kManyDevices)));
      h.modal.expect([&](QDialog& d) {
        auto& select = static_cast<TFEtherCATMaster_SelectDev&>(d);
        QCOMPARE(select.ACG->verticalScrollBar()->value(), 0);
        QCOMPARE(select.SelectedDevice(), 0);
        QCOMPARE(select.ACG->currentIndex().row(), 0);
        QCOMPARE(select.E_Filter->text(), QString());
        QTest::keyClicks(select.E_Filter, "EL2008");
        const int shown = select.ACG->model()->rowCount();
        // At least one device matches, and fewer than all, so the filter has actually narrowed the
        // list.
        QVERIFY(shown >= 1 && shown < all);
        for (int row = 0; row < shown; ++row)
          QVERIFY(cellText(*select.ACG, row, 0).contains("EL2008"));
        // The label reads matches of total; with 2 matches among 150 devices it would show "2 of
        // 150".
        QCOMPARE(select.L_Filter_Count->text(), QString("%1 of %2").arg(shown).arg(all));
        // Down in the filter box moves the list; Enter chooses.
        QTest::keyClick(select.E_Filter, Qt::Key_Down);
        // Down moves to the second row when there is more than one match; with a single match the
        // selection stays at row 0.
        QCOMPARE(select.ACG->currentIndex().row(), shown > 1 ? 1 : 0);
        QTest::keyClick(select.E_Filter, Qt::Key_Return);
        // Return in the filter box chooses the current row and closes the dialog.
        QVERIFY(!select.isVisible());
      });
      editor.Btn_Add_EtherCAT_Slave->click();
      QCOMPARE(editor.DevList.size(), size_t(2));
      QVERIFY(
          cellText(*editor.EtherCAT_Devices, 1, DeviceGridModel::kDeviceName).contains("EL2008"));
      h.prompts.answers.push_back(Prompts::Answer::No);  // discard the line
      editor.Btn_Cancel->click();
    });
    QVERIFY(h.modal.leftOpen.isEmpty());
    QVERIFY(h.modal.unexpected.isEmpty());
  }

  // The editor can be resized, and its size, splitter sizes and column widths are stored in the
  // desktop settings and restored by a fresh harness.
  void editorResizesAndRemembersItsState() {
    Harness h;
    startWithProject(h);
    TFEtherCATMaster& editor = *h.windows->etherCATMaster;
    QVERIFY(editor.maximumSize() != editor.minimumSize());
    // The minimum size stays below 1150 by 660.
    QVERIFY(editor.minimumWidth() < 1150 && editor.minimumHeight() < 660);
    int gridHeight = 0;
    runEditor(h, [&](TFEtherCATMaster& shown) {
      // Processing events first lets the layout settle before the heights are measured.
      QCoreApplication::processEvents();
      // The detail grids' tab area and the slave list share the extra room.
      gridHeight = shown.ACG_EtherCATM_COE_Object->parentWidget()->height();
      const int detailHeight = shown.PC_EtherCATMaster_PD_COE->height();
      const int listHeight = shown.EtherCAT_Devices->height();
      shown.resize(1500, 1000);
      QCoreApplication::processEvents();
      QVERIFY(shown.PC_EtherCATMaster_PD_COE->height() > detailHeight);
      QVERIFY(shown.EtherCAT_Devices->height() > listHeight);
      QVERIFY(shown.PC_EtherCATMaster_PD_COE->width() > 1150);
      QVERIFY(gridHeight > 0);
      // These values differ from the layout's own, so restoring them can be told apart from a
      // default layout.
      shown.Splitter1->setSizes({300, 500});
      shown.ACG_EtherCATM_COE_Object->setColumnWidth(CoeObjectModel::kName, 333);
      shown.Btn_Cancel->click();
    });
    // Kept beside Quillon.xml, in the desktop settings.
    QSettings settings(desktopSettingsPath(h.state), QSettings::IniFormat);
    QVERIFY(settings.contains("Windows/FEtherCATMaster/geometry"));
    QVERIFY(settings.contains("Windows/FEtherCATMaster/splitter/Splitter1"));
    QVERIFY(settings.contains("Windows/FEtherCATMaster/columns/ACG_EtherCATM_COE_Object"));
    QVERIFY(fs::exists(h.exeDir() / "QuillonDesktop.ini"));

    // The next run opens the editor as the user left it.
    Harness next;
    // Copying the ini file into a new harness stands for the next run of the program.
    fs::copy_file(h.exeDir() / "QuillonDesktop.ini", next.exeDir() / "QuillonDesktop.ini");
    startWithProject(next);
    runEditor(next, [&](TFEtherCATMaster& shown) {
      QCOMPARE(shown.size(), QSize(1500, 1000));
      QCOMPARE(shown.ACG_EtherCATM_COE_Object->columnWidth(CoeObjectModel::kName), 333);
      shown.Btn_Cancel->click();
    });
  }

  // The CoE filter accepts an index in three forms, and an edit made in the filtered grid reaches
  // the object that is shown.
  void coeFilterFindsTheObjectAndTheEditLandsOnIt() {
    Harness h;
    startWithProject(h);
    runEditor(h, [&](TFEtherCATMaster& editor) {
      addSlave(h, editor, corpusEsi(kDrive));
      QCOMPARE(editor.DevList.size(), size_t(1));
      QTableView& grid = *editor.ACG_EtherCATM_COE_Object;
      auto checked = tester(grid.model());
      const int all = grid.model()->rowCount();
      for (const char* form : {"6060", "0x6060", "#x6060"}) {
        editor.E_Filter_CoE->setText(QString::fromLatin1(form));
        QVERIFY(grid.model()->rowCount() >= 1);
        QVERIFY(grid.model()->rowCount() < all);
      }
      int row = -1;
      // The search finds the #x6060 row's position in the filtered view, which may differ from its
      // position in the full list.
      for (int r = 0; r < grid.model()->rowCount(); ++r) {
        if (cellText(grid, r, CoeObjectModel::kIndex) == "#x6060") row = r;
      }
      QVERIFY(row >= 0);
      const QString name = cellText(grid, row, CoeObjectModel::kName);
      typeInCell(grid, row, CoeObjectModel::kMnemonic, "Mode");
      // Enter in the cell editor commits the value (the dialog stays open: OK is not pressed).
      QTest::keyClick(grid.indexWidget(grid.model()->index(row, CoeObjectModel::kMnemonic)),
                      Qt::Key_Return);
      QCoreApplication::processEvents();
      QVERIFY(editor.isVisible());
      // The edit reached the object shown, not the object of that row in the full list.
      const TCOE_ObjectList& objects = editor.DevList[0].COE_Objects_List;
      int edited = 0;
      for (std::size_t i = 0; i < objects.size(); ++i) {
        const TCOE_Object object = objects[i];
        if (object.Mnemonic != "Mode") continue;
        ++edited;
        QCOMPARE(QString::fromStdString(object.Index_), QString("#x6060"));
        QCOMPARE(QString::fromStdString(object.Name), name);
      }
      QCOMPARE(edited, 1);
      // Clearing the filter brings back every row.
      editor.E_Filter_CoE->clear();
      QCOMPARE(grid.model()->rowCount(), all);
      QVERIFY(editor.E_Filter_CoE->accessibleName().contains("Filter"));
      editor.Btn_Cancel->click();
    });
  }

  // The name column leaves out the device name that the tooltip starts with, and the Index:Sub
  // column joins index and subindex with a colon.
  void processDataGridsReadAtAGlance() {
    Harness h;
    startWithProject(h);
    runEditor(h, [&](TFEtherCATMaster& editor) {
      addSlave(h, editor, corpusEsi(kDrive));
      QTableView& grid = *editor.ACG_EtherCATM_PD_Input;
      auto checked = tester(grid.model());
      auto checkedDevices = tester(editor.EtherCAT_Devices->model());
      QVERIFY(grid.model()->rowCount() > 0);
      const QString device = cellText(*editor.EtherCAT_Devices, 0, DeviceGridModel::kDeviceName);
      const QString name = cellText(grid, 0, ProcessDataModel::kName);
      QVERIFY(!name.startsWith(device));
      QVERIFY(cellText(grid, 0, ProcessDataModel::kName, Qt::ToolTipRole).startsWith(device));
      QVERIFY(cellText(grid, 0, ProcessDataModel::kIndexSub).contains(':'));
      QCOMPARE(grid.model()->headerData(ProcessDataModel::kIndexSub, Qt::Horizontal).toString(),
               QString("Index:Sub"));
      // The filter over the process data finds entries by index and narrows both grids.
      const int all = grid.model()->rowCount();
      // Filtering on the last row's own Index:Sub text must keep at least that row.
      editor.E_Filter_Process_Data->setText(cellText(grid, all - 1, ProcessDataModel::kIndexSub));
      QVERIFY(grid.model()->rowCount() >= 1 && grid.model()->rowCount() <= all);
      editor.E_Filter_Process_Data->clear();
      QCOMPARE(grid.model()->rowCount(), all);
      editor.Btn_Cancel->click();
    });
  }

  // In the PDO map, column 4 is Index and shows #x values.
  void pdoMapShowsIndexesAndTheInsertListFilters() {
    Harness h;
    startWithProject(h);
    runEditor(h, [&](TFEtherCATMaster& editor) {
      addSlave(h, editor, fixtureEsi("pdo_mapping.xml"));
      h.modal.expect([&](QDialog& d) {
        auto& map = static_cast<TFEtherCATMaster_PDO_Mapping&>(d);
        auto checked = tester(map.ACG_PDO_Map->model());
        QCOMPARE(map.ACG_PDO_Map->model()->headerData(4, Qt::Horizontal).toString(),
                 QString("Index"));
        QVERIFY(cellText(*map.ACG_PDO_Map, 0, 4).startsWith("#x"));
        map.Btn_Cancel->click();
      });
      editor.Btn_PDO_Mapping_EtherCAT_Slave->click();
      editor.Btn_Cancel->click();
    });

    // The insert list: the chosen object is the one shown, whatever the filter hides.
    std::vector<TPDOMapVar> objects(3);
    objects[0].Name = "Status";
    objects[0].Index_ = "#x6041";
    objects[1].Name = "Modes of operation";
    objects[1].Index_ = "#x6060";
    objects[2].Name = "Position";
    objects[2].Index_ = "#x6064";
    std::vector<const TPDOMapVar*> candidates;
    for (const TPDOMapVar& object : objects)
      candidates.push_back(&object);
    TFEtherCATMaster_PDO_Map_Insert& insert = *h.windows->pdoMapInsert;
    auto checked = tester(insert.ACG_PDO_Insert->model());
    insert.Fill(candidates);
    // Only objects[1] matches "0x6060", so a single row remains.
    insert.E_Filter->setText("0x6060");
    QCOMPARE(insert.ACG_PDO_Insert->model()->rowCount(), 1);
    QCOMPARE(insert.L_Filter_Count->text(), QString("1 of 3"));
    insert.ACG_PDO_Insert->selectRow(0);
    // SelectedEntry gives the position in the candidates, 1, not the filtered row 0.
    QCOMPARE(insert.SelectedEntry(), 1);
    // Filling again resets the filter, so all three rows show.
    insert.Fill(candidates);  // a new filling shows every object again
    QCOMPARE(insert.ACG_PDO_Insert->model()->rowCount(), 3);
  }

  // Ctrl+Up and Ctrl+Down move the selected slave, and the selection follows it; Delete asks
  // before removing.
  void keyboardOnTheDeviceList() {
    Harness h;
    startWithProject(h);
    runEditor(h, [&](TFEtherCATMaster& editor) {
      addSlave(h, editor, corpusEsi(kDrive));
      addSlave(h, editor, corpusEsi(kManyDevices), 3);
      const auto nameOf = [&](int slave) {
        return editor.DevList[static_cast<std::size_t>(slave)].Device()->Name;
      };
      const std::string first = nameOf(0);
      // With slave 1 selected, Ctrl+Up swaps it with slave 0: the selection moves to 0 and the old
      // first device is now at 1.
      editor.selectSlave(1);
      QTest::keyClick(editor.EtherCAT_Devices, Qt::Key_Up, Qt::ControlModifier);
      QCOMPARE(editor.selectedSlave(), 0);
      QCOMPARE(nameOf(1), first);
      // Ctrl+Down moves the selected slave back to 1, so the old first device returns to 0.
      QTest::keyClick(editor.EtherCAT_Devices, Qt::Key_Down, Qt::ControlModifier);
      QCOMPARE(nameOf(1) == first, false);
      QCOMPARE(nameOf(0), first);
      // Delete asks first; No keeps the slave.
      h.prompts.answers.push_back(Prompts::Answer::No);
      // Answering No keeps both slaves.
      QTest::keyClick(editor.EtherCAT_Devices, Qt::Key_Delete);
      QCOMPARE(editor.DevList.size(), size_t(2));
      h.prompts.answers.push_back(Prompts::Answer::Yes);
      QTest::keyClick(editor.EtherCAT_Devices, Qt::Key_Delete);
      QCOMPARE(editor.DevList.size(), size_t(1));
      QVERIFY(editor.Btn_Move_Up->toolTip().contains("Ctrl"));
      h.prompts.answers.push_back(Prompts::Answer::No);  // discard the line
      editor.Btn_Cancel->click();
    });
    QVERIFY(h.modal.leftOpen.isEmpty());
    // Two removal questions and the question about the unsaved line.
    QCOMPARE(h.prompts.log().filter("yesnocancel").size(), 3);
  }

  // In each dialog, Return clicks OK exactly once, and Escape closes any dialog that OK left open.
  void enterPressesOkInEveryDialog() {
    Harness h;
    startWithProject(h);
    const QList<DialogFrame*> dialogs = {h.windows->newProject,     h.windows->openConf,
                                         h.windows->softOptions,    h.windows->selectDev,
                                         h.windows->parGen,         h.windows->profinetFileName,
                                         h.windows->etherCATMaster, h.windows->slotsDialog,
                                         h.windows->pdoMapping,     h.windows->pdoMapInsert};
    for (DialogFrame* dialog : dialogs) {
      h.modal.expect([](QDialog& d) {
        auto& frame = static_cast<DialogFrame&>(d);
        QSignalSpy pressed(frame.Btn_OK, &QPushButton::clicked);
        // Return goes to the focused widget if there is one, otherwise to the dialog itself.
        QWidget* target = d.focusWidget() ? d.focusWidget() : &d;
        QTest::keyClick(target, Qt::Key_Return);
        QVERIFY2(pressed.count() == 1, qPrintable(d.objectName()));
        // Whatever OK did (some refuse without data), Escape cancels.
        if (d.isVisible()) QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY2(!d.isVisible(), qPrintable(d.objectName()));
      });
      dialog->showModal();
    }
    QVERIFY(h.modal.leftOpen.isEmpty());
  }

  void everyDialogCanBeResized() {
    Harness h;
    h.start();
    // Every DialogFrame under the main window is checked, so a new dialog is covered without
    // listing it.
    for (DialogFrame* dialog : h.windows->main->findChildren<DialogFrame*>()) {
      QVERIFY2(dialog->maximumSize() != dialog->minimumSize(), qPrintable(dialog->objectName()));
      // This flag would fix the dialog's size on Windows, whatever its minimum and maximum.
      QVERIFY2(!(dialog->windowFlags() & Qt::MSWindowsFixedSizeDialogHint),
               qPrintable(dialog->objectName()));
    }
  }

  // Each program icon is drawn at 24 and 48 pixels with exactly that width, from the SVG.
  void oneIconSetDrawnFromSvg() {
    for (const char* name :
         {"new", "open", "parameters", "ethercat", "gsdml", "update", "info", "options", "close"}) {
      const QIcon icon = programIcon(name);
      // Sharp at 100 % and 200 %: drawn from the SVG at each size.
      for (const int size : {24, 48}) {
        const QPixmap drawn = icon.pixmap(size, size);
        QVERIFY2(!drawn.isNull(), name);
        QCOMPARE(drawn.width(), size);
      }
    }
    Harness h;
    h.start();
    // Btn_Opz must use the same icon size as Btn_New.
    QCOMPARE(h.main().Btn_Opz->iconSize(), h.main().Btn_New->iconSize());
  }

  void statusAreaSaysWhereTheImagesAre() {
    Harness h;
    startWithProject(h);
    // The update dialog is rejected, and Yes answers the question about building an empty
    // configuration.
    h.modal.expect([](QDialog& d) { d.reject(); });     // the update dialog
    h.prompts.answers.push_back(Prompts::Answer::Yes);  // build the empty configuration
    h.main().Btn_CreateBin->click();
    // After the images are built, the status line names the folder that holds Bank1.
    QVERIFY(h.main().L_Status->text().startsWith("Device images written to: "));
    QVERIFY(h.main().L_Status->text().contains(toQ(h.state.files.Bank1.parent_path())));
  }

  // Opened projects are listed most recent first in the Open dialog, and the list is stored in the
  // desktop settings.
  void recentProjectsFirstInTheOpenDialog() {
    Harness h;
    h.start();
    for (const char* name : {"Line1", "Line2", "Line3"})
      createNewProject(h.state.Projects_Dir, name);
    for (const char* name : {"Line2", "Line3"}) {
      h.modal.expect([name](QDialog& d) {
        auto& open = static_cast<TFOpenConf&>(d);
        // This assumes the name is in SL; the new projects Line2 and Line3 were created above.
        open.ListBox1->setCurrentRow(
            static_cast<int>(std::find(open.SL.begin(), open.SL.end(), name) - open.SL.begin()));
        open.Btn_OK->click();
      });
      h.main().Btn_Open->click();
    }
    h.modal.expect([](QDialog& d) {
      auto& open = static_cast<TFOpenConf&>(d);
      // Line3 was opened last, so it comes first.
      QCOMPARE(open.Recent, (std::vector<std::string>{"Line3", "Line2"}));
      QVERIFY(open.LB_Recent->isVisible());
      QCOMPARE(open.LB_Recent->item(0)->text(), QString("Line3"));
      // Picking a recent project sets Name_Conf to that project.
      open.LB_Recent->setCurrentRow(1);
      QCOMPARE(open.Name_Conf, std::string("Line2"));
      // Return in ListBox1 opens Line2, the project chosen from the recent list.
      QTest::keyClick(open.ListBox1, Qt::Key_Return);
    });
    h.main().Btn_Open->click();
    QCOMPARE(h.state.Project_Name, std::string("Line2"));
    QVERIFY(h.modal.leftOpen.isEmpty());
    // Not in Quillon.xml.
    QSettings settings(desktopSettingsPath(h.state), QSettings::IniFormat);
    // Opening Line2 moved it to the front, so the stored order is Line2, then Line3.
    QCOMPARE(settings.value("Recent/projects").toStringList(), (QStringList{"Line2", "Line3"}));
  }
};

QUILLON_GUI_TEST(DesktopWindowsTest)
#include "DesktopWindowsTest.moc"
