// The device selection dialog shown when an ESI file describes several devices.
#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "GuiTest.h"
#include "Harness.h"
#include "core/esi/DeviceChoice.h"
#include "gui/esi/TFEtherCATMaster_SelectDev.h"
#include "gui/shell/TFQuilloneFirmWare.h"

using namespace quillon;
using namespace quillon::gui;
using namespace quillon::gui::test;

namespace {

// Codes and revisions in several spellings: "#x" hex, plain digits and "#X" in capitals; the grid
// shows them unchanged.
const std::vector<TDeviceChoiceRow> kRows = {
    {"First device", "Example Vendor", "#x00001234", "#x00100000"},
    {"Second device", "Example Vendor", "#x0000abcd", "7"},
    {"Third device", "Example Vendor", "3", "#X1"},
};

// The grid selects whole rows, so selecting one row selects every cell of it.
void selectRow(TFEtherCATMaster_SelectDev& dialog, int row) {
  dialog.ACG->selectRow(row);
}

}  // namespace

class SelectDevTest : public QObject {
  Q_OBJECT

 private slots:
  void showsTheDevicesAsTheFileWritesThem() {
    Harness h;
    h.start();
    // The dialog already exists after start and is filled directly here, without being shown.
    TFEtherCATMaster_SelectDev& dialog = *h.windows->selectDev;
    QCOMPARE(dialog.windowTitle(), QString("EtherCAT Master - Select Device"));
    QCOMPARE(dialog.L_SW_Code->text(), QString("SWX9T40"));
    QCOMPARE(dialog.L_SW_Desc->text(), QString("EtherCAT Master - Select Device"));
    QCOMPARE(dialog.Btn_OK->toolTip(), QString("Confirm the selected EtherCAT Slave Device"));
    QCOMPARE(dialog.Btn_Cancel->text(), QString("Cancel"));
    // Resizable: it opens at a useful size and has a smaller minimum.
    QCOMPARE(dialog.size(), QSize(1000, 520));
    QVERIFY(dialog.minimumWidth() < dialog.width() && dialog.minimumHeight() < dialog.height());
    QVERIFY(dialog.maximumSize() != dialog.minimumSize());

    // Attached before Fill so the model's signals during the fill are checked too, with failures
    // reported as QtTest failures.
    QAbstractItemModelTester tester(dialog.ACG->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    dialog.Fill(kRows);
    const QAbstractItemModel& model = *dialog.ACG->model();
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 4);
    const QStringList headers = {"Device Name", "Vendor Name", "Product Code", "Revision Number"};
    for (int c = 0; c < 4; ++c)
      QCOMPARE(model.headerData(c, Qt::Horizontal).toString(), headers[c]);
    QCOMPARE(model.index(1, 0).data().toString(), QString("Second device"));
    QCOMPARE(model.index(1, 1).data().toString(), QString("Example Vendor"));
    QCOMPARE(model.index(1, 2).data().toString(), QString("#x0000abcd"));
    QCOMPARE(model.index(2, 3).data().toString(), QString("#X1"));
    // The grid is read-only and selects by row.
    QCOMPARE(dialog.ACG->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(dialog.ACG->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(dialog.ACG->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
  }

  void okTakesTheSelectedRowOnly() {
    Harness h;
    h.start();
    TFEtherCATMaster_SelectDev& dialog = *h.windows->selectDev;
    h.modal.expect([](QDialog& d) {
      auto& select = static_cast<TFEtherCATMaster_SelectDev&>(d);
      // Every opening starts with the first row chosen.
      QCOMPARE(select.SelectedDevice(), 0);
      QVERIFY(select.Btn_OK->isEnabled());
      select.ACG->clearSelection();
      QVERIFY(!select.Btn_OK->isEnabled());
      // With no row selected OK is disabled, so the click leaves the dialog open.
      select.Btn_OK->click();  // no row selected: stays open
      QVERIFY(select.isVisible());
      selectRow(select, 1);
      QVERIFY(select.Btn_OK->isEnabled());
      select.Btn_OK->click();
    });
    // ChooseDevice shows the dialog modally and returns the chosen device's position.
    QCOMPARE(dialog.ChooseDevice(kRows), 1);

    // Cancel, even with a row selected; and a fresh showing starts at the first row again.
    h.modal.expect([](QDialog& d) {
      auto& select = static_cast<TFEtherCATMaster_SelectDev&>(d);
      QCOMPARE(select.SelectedDevice(), 0);
      selectRow(select, 2);
      select.Btn_Cancel->click();
    });
    // Cancel returns -1 even though row 2 was selected.
    QCOMPARE(dialog.ChooseDevice(kRows), -1);
    // The modal log holds one object name per showing.
    QCOMPARE(h.modal.shown,
             (QStringList{"FEtherCATMaster_SelectDev", "FEtherCATMaster_SelectDev"}));
    QVERIFY(h.modal.leftOpen.isEmpty());
  }

  void enterAndDoubleClickChoose() {
    Harness h;
    h.start();
    TFEtherCATMaster_SelectDev& dialog = *h.windows->selectDev;
    h.modal.expect([](QDialog& d) {
      auto& select = static_cast<TFEtherCATMaster_SelectDev&>(d);
      selectRow(select, 2);
      // Return on the grid accepts the selected row, and a double click accepts the clicked row.
      QTest::keyClick(select.ACG, Qt::Key_Return);
    });
    QCOMPARE(dialog.ChooseDevice(kRows), 2);
    h.modal.expect([](QDialog& d) {
      auto& select = static_cast<TFEtherCATMaster_SelectDev&>(d);
      emit select.ACG->doubleClicked(select.ACG->model()->index(1, 0));
    });
    QCOMPARE(dialog.ChooseDevice(kRows), 1);
    QVERIFY(h.modal.leftOpen.isEmpty());
  }

  void filterFindsNameProductCodeAndRevision() {
    Harness h;
    h.start();
    TFEtherCATMaster_SelectDev& dialog = *h.windows->selectDev;
    dialog.Fill(kRows);
    const struct {
      const char* filter;
      int shown;
      const char* count;
    } cases[] = {{"second", 1, "1 of 3"}, {"0x0000ABCD", 1, "1 of 3"}, {"device", 3, "3 of 3"},
                 {"100000", 1, "1 of 3"}, {"nothing", 0, "0 of 3"},    {"", 3, "3 of 3"}};
    for (const auto& c : cases) {
      dialog.E_Filter->setText(QString::fromUtf8(c.filter));
      QCOMPARE(dialog.ACG->model()->rowCount(), c.shown);
      QCOMPARE(dialog.L_Filter_Count->text(), QString::fromUtf8(c.count));
      QCOMPARE(dialog.Btn_OK->isEnabled(), c.shown > 0);
    }
    // The chosen position is the device's position in the file, not the filtered row.
    dialog.E_Filter->setText(QStringLiteral("third"));
    // The one row left is the chosen one, and its position in the file is 2 although it is the
    // first visible row.
    QCOMPARE(dialog.SelectedDevice(), 2);
    QCOMPARE(dialog.E_Filter->accessibleName(), QString("Filter"));
  }

  void answersTheCoreLoadingThroughTheCallback() {
    Harness h;
    h.start();
    TFEtherCATMaster_SelectDev& dialog = *h.windows->selectDev;
    const std::filesystem::path file =
        std::filesystem::path(QUILLON_FIXTURES_DIR) / "esi" / "three_devices.xml";
    h.modal.expect([](QDialog& d) {
      auto& select = static_cast<TFEtherCATMaster_SelectDev&>(d);
      QCOMPARE(select.ACG->model()->rowCount(), 3);
      QCOMPARE(select.ACG->model()->index(0, 2).data().toString(), QString("#x00001234"));
      selectRow(select, 2);
      select.Btn_OK->click();
    });
    // The loader passes the device rows to the callback and takes the returned position as the
    // slave's DeviceIndex.
    const std::optional<TESI_File> slave = loadSlaveFromEsiFile(
        file, file.parent_path(),
        [&dialog](const std::vector<TDeviceChoiceRow>& rows) { return dialog.ChooseDevice(rows); });
    QVERIFY(slave.has_value());
    QCOMPARE(slave->DeviceIndex, 2);
  }

  void followsTheLanguage() {
    Harness h;
    h.start();
    // Two message texts are replaced, and Change_Language applies them to the existing dialog's OK
    // button and vendor header.
    h.state.messages.set(5507, "Hersteller");
    h.state.messages.set(5502, "Ja");
    h.main().Change_Language();
    TFEtherCATMaster_SelectDev& dialog = *h.windows->selectDev;
    QCOMPARE(dialog.Btn_OK->text(), QString("Ja"));
    QCOMPARE(dialog.ACG->model()->headerData(1, Qt::Horizontal).toString(), QString("Hersteller"));
  }
};

QUILLON_GUI_TEST(SelectDevTest)
#include "SelectDevTest.moc"
