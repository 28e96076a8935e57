// Step 4, "PROFINET XML": the file-name dialog, the save dialog and the written GSDML file.
#include <fstream>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "GuiTest.h"
#include "Harness.h"
#include "core/parameters/ParGenDocument.h"
#include "core/profinet/GsdmlDocument.h"
#include "core/shell/Projects.h"
#include "gui/common/Prompts.h"
#include "gui/profinet/TFProfinetFileName.h"
#include "gui/shell/TFQuilloneFirmWare.h"

using namespace quillon;
using namespace quillon::gui;
using namespace quillon::gui::test;
namespace fs = std::filesystem;

namespace {

// Reads in binary so the bytes compare exactly with the expected document, with no newline
// translation; a file that cannot be opened yields an empty string.
std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The files below `folder`, as paths relative to it.
// The files of the program's documents (the desktop's window state left aside).
QStringList filesIn(const fs::path& folder) {
  // Lists recursively and sorts, so two listings of the same tree compare equal whatever order the
  // directory walk returns; a missing folder makes the iterator throw.
  QStringList files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().filename() != "QuillonDesktop.ini")
      files << QString::fromStdString(entry.path().lexically_relative(folder).string());
  }
  files.sort();
  return files;
}

// The program over a project "Line1" with a ParGen.xml of 100 bytes in, 20 out.
struct Project {
  Harness h;
  fs::path folder;
  // Order matters: the project must be created and opened before Project_Path and the ParGen file
  // path in the state refer to it, and ParGen is written last with 100 input bytes, 20 output
  // bytes and the station name.
  Project() {
    h.start();
    createNewProject(h.state.Projects_Dir, "Line1");
    openProject(h.state, "Line1");
    folder = h.state.Project_Path;
    ParGenParameters p;
    p.PROFINET_NB_IN = "100";
    p.PROFINET_NB_OUT = "20";
    p.PROFINET_NAME_STA = "line1-io";
    writeParGen(h.state.files.ParGen, p);
  }
  // Presses "PROFINET XML"; `script` fills the name dialog.
  void step4(std::function<void(TFProfinetFileName&)> script) {
    // The expectation is armed before the click because the click opens the name dialog modally
    // and returns only after it closes; the script runs while it is open.
    h.modal.expect([script](QDialog& d) { script(static_cast<TFProfinetFileName&>(d)); });
    h.main().Btn_PROFINET_XML->click();
  }
  // Built from the same two counts and station name written to ParGen, so a written file must
  // match it byte for byte.
  std::string expected() const { return gsdmlDocument({20, 100, "line1-io"}); }
};

// The composed name: the first fixed part, the user part, then the fixed date part; the tests
// below get it from both "line2" and "_line2".
const char* kName = "GSDML-V2.31-Velmora-DIZ9A40_line2-20261212.xml";

}  // namespace

class ProfinetXmlTest : public QObject {
  Q_OBJECT

 private slots:
  void nameDialogShowsTheThreePartsWithTheStartDate() {
    Project p;
    p.step4([](TFProfinetFileName& d) {
      QCOMPARE(d.size(), QSize(540, 205));
      QCOMPARE(d.windowTitle(), QString("PROFINET XML File Name"));
      QCOMPARE(d.L_SW_Desc->text(), QString("Create the PROFINET XML GSD File"));
      QCOMPARE(d.L_Select_Name->text(), QString("Select the PROFINET XML File Name"));
      QCOMPARE(d.L_UsedPart->text(), QString("User Part"));
      QCOMPARE(d.L_XML_Fix1->text(), QString("GSDML-V2.31-Velmora-DIZ9A40"));
      QCOMPARE(d.L_XML_Fix2->text(), QString("-20261212.xml"));  // the harness clock's date
      // Side by side, each under its title.
      QVERIFY(d.L_XML_Fix1->geometry().right() < d.E_XML_User->x());
      QVERIFY(d.E_XML_User->geometry().right() < d.L_XML_Fix2->x());
      QCOMPARE(d.L_UsedPart->x(), d.E_XML_User->x());
      QCOMPARE(d.L_FixPart_2->x(), d.L_XML_Fix2->x());
      QVERIFY(d.L_UsedPart->y() < d.E_XML_User->y());
      QVERIFY(d.E_XML_User->text().isEmpty());
      d.Btn_Cancel->click();
    });
  }

  // The snapshot is taken before any dialog so that a file written by either path of cancelling
  // would show up as a difference.
  void cancelWritesNothing() {
    Project p;
    const QStringList before = filesIn(p.h.exeDir());
    p.step4([](TFProfinetFileName& d) {
      QTest::keyClicks(d.E_XML_User, "line2");
      d.Btn_Cancel->click();
    });
    QVERIFY(p.h.prompts.shown.empty());  // no save dialog
    // OK, then the save dialog is cancelled.
    p.step4([](TFProfinetFileName& d) {
      QCOMPARE(d.E_XML_User->text(), QString("line2"));  // kept between openings
      d.Btn_OK->click();
    });
    // No file was queued in prompts.files, so the save dialog returns nothing, which counts as
    // cancelling it.
    QCOMPARE(p.h.prompts.log(), QStringList{"save: "});
    QCOMPARE(filesIn(p.h.exeDir()), before);
  }

  void anotherNameInTheSaveDialogOnlyChoosesTheFolder() {
    Project p;
    const fs::path elsewhere = p.h.exeDir() / "export";
    fs::create_directories(elsewhere);
    // The queued answer names another file; only its folder is used, and the file is written under
    // the composed name.
    p.h.prompts.files.push_back(QString::fromStdString((elsewhere / "whatever.txt").string()));
    p.step4([](TFProfinetFileName& d) {
      QTest::keyClicks(d.E_XML_User, "line2");
      // Return accepts the name dialog as OK does.
      QTest::keyClick(d.E_XML_User, Qt::Key_Return);
    });
    // The save dialog starts in the project folder and proposes the composed name, offered both as
    // a generic pattern and as the exact name.
    QCOMPARE(p.h.prompts.lastSave.startFolder, QString::fromStdString(p.folder.string()));
    QCOMPARE(p.h.prompts.lastSave.proposedName, QString(kName));
    QCOMPARE(p.h.prompts.lastSave.filter, QString("PROFINET XML (*.xml)|") + kName);
    QCOMPARE(filesIn(elsewhere), QStringList{kName});
    QCOMPARE(readFile(elsewhere / kName), p.expected());
  }

  void saveDialogShowsOnlyFilesOfTheComposedName() {
    // The pattern after "|" is what the dialog filters by, whatever the description's own
    // parentheses say; the file dialogs take the last parentheses as the patterns.
    QCOMPARE(toQtFileFilter(QString("PROFINET XML (*.xml)|") + kName),
             QString("PROFINET XML (*.xml) (") + kName + ")");
    // Descriptions that already name their patterns, or name none, read as before.
    QCOMPARE(toQtFileFilter("ESI File (*.xml)|*.xml"), QString("ESI File (*.xml)"));
    // A semicolon-separated pattern list becomes space-separated inside parentheses.
    QCOMPARE(toQtFileFilter("Images|*.png;*.bmp"), QString("Images (*.png *.bmp)"));
  }

  void existingFileIsReplacedOnlyAfterYes() {
    Project p;
    const fs::path target = p.folder / kName;
    std::ofstream(target) << "mine";
    const QString chosen = QString::fromStdString((p.folder / kName).string());
    // Each run clears the prompt log and queues the same target file plus one answer, so the log
    // must read the same both times; only the answer decides whether the file is replaced.
    const auto run = [&](Prompts::Answer answer) {
      p.h.prompts.clear();
      p.h.prompts.files.push_back(chosen);
      p.h.prompts.answers.push_back(answer);
      p.step4([](TFProfinetFileName& d) {
        d.E_XML_User->setText("line2");
        d.Btn_OK->click();
      });
      QCOMPARE(p.h.prompts.log(),
               (QStringList{"save: ",
                            "yesno: File already exists! Do you want to overwrite the file?"}));
    };
    run(Prompts::Answer::No);
    QCOMPARE(readFile(target), std::string("mine"));
    run(Prompts::Answer::Yes);
    QCOMPARE(readFile(target), p.expected());
  }

  void userPartThatCannotBeAFileNameIsRefused() {
    Project p;
    p.h.prompts.files.push_back(QString::fromStdString((p.folder / "x.xml").string()));
    p.step4([&p](TFProfinetFileName& d) {
      // Each part holds a character that would change the folder or is not allowed in a file name;
      // the dialog stays open with one error and the save dialog never shows.
      for (const char* part : {"../up", "a\\b", "c:d", "what?", "a|b"}) {
        p.h.prompts.clear();
        d.E_XML_User->setText(part);
        d.Btn_OK->click();
        QVERIFY2(d.isVisible(), part);
        QCOMPARE(p.h.prompts.shown.size(), size_t(1));
        QCOMPARE(p.h.prompts.shown[0].kind, QString("error"));
        QVERIFY(p.h.prompts.shown[0].text.startsWith("Error! The User Part cannot hold"));
      }
      d.E_XML_User->setText("_line2");
      d.Btn_OK->click();
    });
    QVERIFY(fs::is_regular_file(p.folder / kName));
    // The "../up" part would have reached outside the project folder.
    QVERIFY(!fs::exists(p.h.state.Projects_Dir / "up"));
  }

  void failedWriteIsReported() {
    Project p;
    // The chosen folder does not exist, so writing fails after the save dialog; shown[0] is that
    // dialog and shown[1] the error.
    p.h.prompts.files.push_back(
        QString::fromStdString((p.h.exeDir() / "missing" / "x.xml").string()));
    p.step4([](TFProfinetFileName& d) { d.Btn_OK->click(); });
    QCOMPARE(p.h.prompts.shown.size(), size_t(2));
    QCOMPARE(p.h.prompts.shown[1].kind, QString("error"));
    QVERIFY(p.h.prompts.shown[1].text.startsWith(
        "Error! The PROFINET XML file could not be written: "));
  }
};

QUILLON_GUI_TEST(ProfinetXmlTest)
#include "ProfinetXmlTest.moc"
