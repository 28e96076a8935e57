// The main window and Step 1 driven through the real windows, with scripted prompts.
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLockFile>
#include <QPushButton>
#include <QSysInfo>
#include <QTimer>
#include <QtTest>

#include "GuiTest.h"
#include "Harness.h"
#include "core/files/AtomicFile.h"
#include "core/files/ProjectLock.h"
#include "core/shell/Projects.h"
#include "core/shell/Settings.h"
#include "gui/shell/TFNew_Project.h"
#include "gui/shell/TFOpenConf.h"
#include "gui/shell/TFQuilloneFirmWare.h"

using namespace quillon;
using namespace quillon::gui;
using namespace quillon::gui::test;
namespace fs = std::filesystem;

// Wraps a call whose result has ok(), here createNewProject, in QVERIFY so that a failed creation
// ends the test slot at once.
#define ASSERT_CREATED(expr) QVERIFY((expr).ok())

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // A first start in an empty executable folder creates the MASTER, PROJECTS and LANGUAGE folders.
  // The window then shows the no-project texts, the update timer stopped and English as the
  // language.
  void firstStartInEmptyFolder() {
    Harness h;
    h.start();
    for (const char* folder : {"MASTER", "PROJECTS", "LANGUAGE"}) {
      QVERIFY(fs::is_directory(h.exeDir() / folder));
    }
    TFQuilloneFirmWare& w = h.main();
    QCOMPARE(w.L_Name_Conf->text(), QString("None Configuration Opened "));
    QCOMPARE(w.L_Name_Conf_L2->text(), QString("Use Step1 to open or create new configuration"));
    QCOMPARE(w.Btn_New->text(), QString("New Configuration"));
    QCOMPARE(w.Btn_PROFINET_XML->toolTip(), QString("Create the GSDML File for PROFINET"));
    QCOMPARE(w.windowTitle(),
             QString("Velmora - Configurator SWX9T40 - EtherCAT Master / PROFINET Slave "));
    QVERIFY(!w.Timer_Update->isActive());
    QCOMPARE(h.state.Language_Name, std::string("English"));
    // The layout follows the Step 5 row.
    QCOMPARE(w.size(), QSize(694, 440));
    QCOMPARE(w.Shape1->y(), 339);
    // Step 6 exists in the window but is not visible in it, which is why the layout ends at the
    // Step 5 row.
    QVERIFY(!w.L_Step_6->isVisibleTo(&w));
  }

  // Each of the four step buttons, pressed with no project open, shows the same single error and
  // opens no dialog. The prompts are cleared before each press, so every log holds one entry.
  void stepsWithoutProjectShowErrorAndOpenNothing() {
    Harness h;
    h.start();
    TFQuilloneFirmWare& w = h.main();
    for (QPushButton* step :
         {w.Btn_Prm_Gen, w.Btn_EtherCAT_Set_Access, w.Btn_PROFINET_XML, w.Btn_CreateBin}) {
      h.prompts.clear();
      step->click();
      QCOMPARE(h.prompts.log(), QStringList{"error: Error! Project not Valid"});
    }
    QVERIFY(h.modal.shown.isEmpty());
  }

  void createLine1WithEnterAndErrors() {
    Harness h;
    h.start();
    fs::create_directories(h.exeDir() / "PROJECTS" / "Existing");
    TFQuilloneFirmWare& w = h.main();
    // The dialog script is registered before the button is pressed because it runs while the modal
    // dialog is up, inside the click.
    h.modal.expect([&](QDialog& d) {
      auto& dialog = static_cast<TFNew_Project&>(d);
      QVERIFY(dialog.E_New_Proj->text().isEmpty());
      // The three refused names give the three errors of the log below, in order: empty, an
      // existing folder, and a path that climbs out of PROJECTS.
      QTest::keyClick(dialog.E_New_Proj, Qt::Key_Return);  // empty name
      QTest::keyClicks(dialog.E_New_Proj, "Existing");
      QTest::keyClick(dialog.E_New_Proj, Qt::Key_Return);
      dialog.E_New_Proj->clear();
      QTest::keyClicks(dialog.E_New_Proj, "../Outside");
      dialog.Btn_OK->click();
      QVERIFY(dialog.isVisible());  // every error keeps the dialog open
      dialog.E_New_Proj->clear();
      QTest::keyClicks(dialog.E_New_Proj, "Line1");
      QTest::keyClick(dialog.E_New_Proj, Qt::Key_Enter);
    });
    w.Btn_New->click();
    QCOMPARE(h.prompts.log(),
             (QStringList{"error: Error! Name Project is not valid",
                          "error: Error! Name project is not valid because directory already "
                          "exists",
                          "error: Error! Name project is not valid"}));
    // leftOpen is empty, so the dialog closed once Line1 was accepted. The new project gets a bin
    // subfolder, nothing appears outside PROJECTS, and the ParGen path now points into Line1.
    QVERIFY(h.modal.leftOpen.isEmpty());
    QVERIFY(fs::is_directory(h.exeDir() / "PROJECTS" / "Line1" / "bin"));
    QVERIFY(!fs::exists(h.exeDir() / "Outside"));
    QCOMPARE(w.L_Name_Conf->text(), QString("Opened Configuration of the Converter : "));
    QCOMPARE(w.L_Name_Conf_L2->text(), QString("Line1"));
    QCOMPARE(h.state.files.ParGen, h.exeDir() / "PROJECTS" / "Line1" / "ParGen.xml");

    // The name field is empty again at the next showing; Cancel changes nothing.
    h.modal.expect([&](QDialog& d) {
      auto& dialog = static_cast<TFNew_Project&>(d);
      QVERIFY(dialog.E_New_Proj->text().isEmpty());
      QTest::keyClicks(dialog.E_New_Proj, "Line2");
      dialog.Btn_Cancel->click();
    });
    w.Btn_New->click();
    // Line2 was only typed, never confirmed, so no folder exists for it and Line1 stays the open
    // project.
    QVERIFY(!fs::exists(h.exeDir() / "PROJECTS" / "Line2"));
    QCOMPARE(w.L_Name_Conf_L2->text(), QString("Line1"));
  }

  // The project named in Quillon.xml is opened at start. The open dialog still finds it after its
  // folder changed case, preselecting LINE1 and setting Name_Conf to the folder's current
  // spelling.
  void openDialogPreselectsOpenProjectIgnoringCase() {
    Harness h;
    for (const char* p : {"Alpha", "Line1", "Zeta"}) {
      fs::create_directories(h.exeDir() / "PROJECTS" / p);
    }
    h.writeFile("Quillon.xml",
                "<Conf_Settings><lastproj><projectname>Line1</projectname></lastproj>"
                "</Conf_Settings>");
    h.start();
    TFQuilloneFirmWare& w = h.main();
    QCOMPARE(w.L_Name_Conf_L2->text(), QString("Line1"));

    // The folder's letter case changed outside the program.
    fs::rename(h.exeDir() / "PROJECTS" / "Line1", h.exeDir() / "PROJECTS" / "LINE1");
    h.modal.expect([&](QDialog& d) {
      auto& dialog = static_cast<TFOpenConf&>(d);
      QCOMPARE(dialog.ListBox1->count(), 3);
      QCOMPARE(dialog.ListBox1->currentItem()->text(), QString("LINE1"));
      QCOMPARE(dialog.Name_Conf, std::string("LINE1"));
      dialog.ListBox1->setCurrentRow(2);  // the user picks another one
      dialog.Btn_OK->click();
    });
    w.Btn_Open->click();
    // OK takes the row the user chose, not the preselected one. Row 2 of the three listed names is
    // Zeta, which becomes both the state and the label.
    QCOMPARE(h.state.Project_Name, std::string("Zeta"));
    QCOMPARE(w.L_Name_Conf_L2->text(), QString("Zeta"));
  }

  // openProject names a folder that does not exist, so the dialog lists nothing. OK with an empty
  // list closes the project, and the labels return to the no-project text.
  void openWithEmptyListClosesTheProject() {
    Harness h;
    h.start();
    openProject(h.state, "Gone");
    h.modal.expect([&](QDialog& d) {
      auto& dialog = static_cast<TFOpenConf&>(d);
      QCOMPARE(dialog.ListBox1->count(), 0);
      dialog.Btn_OK->click();
    });
    h.main().Btn_Open->click();
    QVERIFY(!h.state.projectOpen());
    QCOMPARE(h.main().L_Name_Conf->text(), QString("None Configuration Opened "));
  }

  // The close box writes Quillon.xml, and readSettings reads back the default device IP from it.
  // The second harness puts a folder where that file goes, so the save fails: one warning is shown
  // and the window still closes.
  void closeBoxSavesSettingsAndFailureStillCloses() {
    Harness h;
    h.start();
    h.main().show();
    h.main().close();  // the title-bar close box
    QVERIFY(!h.main().isVisible());
    QVERIFY(fs::is_regular_file(h.exeDir() / "Quillon.xml"));
    AppState read;
    read.Exe_Dir = h.exeDir();
    readSettings(read);
    QCOMPARE(read.Device_IP, std::string("192.168.2.205"));

    Harness blocked;
    fs::create_directories(blocked.exeDir() / "Quillon.xml");  // cannot be written
    blocked.start();
    blocked.main().show();
    blocked.main().Btn_Close->click();
    QVERIFY(!blocked.main().isVisible());
    QCOMPARE(blocked.prompts.shown.size(), size_t(1));
    QCOMPARE(blocked.prompts.shown[0].kind, QString("warning"));
  }

  // An empty project first asks a yes/no question, and No writes nothing and opens no dialog. Yes
  // writes bank1.bin at 2048 bytes and an empty bank2.bin, then opens the update dialog FBoot.
  // Cancelling that dialog leaves no Ethernet_Update.xml behind.
  void updateDeviceRewritesBothImages() {
    Harness h;
    h.start();
    ASSERT_CREATED(createNewProject(h.state.Projects_Dir, "Line1"));
    openProject(h.state, "Line1");
    const fs::path bin = h.exeDir() / "PROJECTS" / "Line1" / "bin";
    const QString emptyQuestion =
        "yesno: The EtherCAT configuration has no slave: the EtherCAT master image will be "
        "empty. Build the device images anyway?";
    // An empty configuration asks first; No builds nothing.
    h.prompts.answers = {Prompts::Answer::No};
    h.main().Btn_CreateBin->click();
    QCOMPARE(h.prompts.log(), QStringList{emptyQuestion});
    QVERIFY(h.modal.shown.isEmpty());
    QVERIFY(!fs::exists(bin / "bank1.bin"));
    h.prompts.clear();
    h.prompts.answers = {Prompts::Answer::Yes};
    h.modal.expect([](QDialog& d) { d.reject(); });  // the update dialog, cancelled
    h.main().Btn_CreateBin->click();
    QCOMPARE(h.modal.shown, QStringList{"FBoot"});
    QCOMPARE(fs::file_size(bin / "bank1.bin"), uintmax_t(2048));
    QCOMPARE(fs::file_size(bin / "bank2.bin"), uintmax_t(0));
    QVERIFY(!fs::exists(h.exeDir() / "Ethernet_Update.xml"));

    // A bin folder that cannot take the files: the failure is shown, not taken for success.
    fs::remove_all(bin);
    { std::ofstream(bin.string()) << "x"; }
    // bin is now a plain file, so no image can go into it. The error is the second prompt, after
    // the question. modal.shown still holds only the FBoot entry from the earlier build.
    h.prompts.clear();
    h.prompts.answers = {Prompts::Answer::Yes};
    h.main().Btn_CreateBin->click();
    QCOMPARE(h.modal.shown.size(), 1);  // the update dialog does not open
    QCOMPARE(h.prompts.shown.size(), size_t(2));
    QVERIFY(h.prompts.shown[1].text.startsWith("Error! The device images could not be written: "));
  }

  // Copies the example DemoLine project and changes the first Position of EtherCAT_Master.xml to
  // 70000. The build refuses it with one error naming the file, slave, grid, row and field, opens
  // no dialog, and writes neither bank.
  void updateDeviceRefusesAValueThatDoesNotFitItsField() {
    Harness h;
    h.start();
    const fs::path demo = fs::path(QUILLON_FIXTURES_DIR) / ".." / ".." / "examples" / "DemoLine";
    fs::copy(demo, h.state.Projects_Dir / "DemoLine", fs::copy_options::recursive);
    openProject(h.state, "DemoLine");
    std::string document;
    QVERIFY(readWholeFile(h.state.files.EtherCAT_Master, document));
    const std::size_t at = document.find("<Position>");
    QVERIFY(at != std::string::npos);
    // The replaced span runs from the opening tag up to, but not including, the closing tag. The
    // element keeps its tags and its value becomes 70000.
    document.replace(at, document.find("</Position>", at) - at, "<Position>70000");
    QVERIFY(writeFileAtomically(h.state.files.EtherCAT_Master, document));
    h.main().Btn_CreateBin->click();
    QCOMPARE(h.prompts.log(),
             QStringList{"error: Error! A value of the project does not fit its field in the "
                         "device images, nothing was written: EtherCAT_Master.xml, slave 1 "
                         "(NV-DI8 8 digital inputs 24 V), grid Process Data Input, row 1, field "
                         "Position: 70000 does not fit 0 to 65535"});
    QVERIFY(h.modal.shown.isEmpty());
    QVERIFY(!fs::exists(h.state.files.Bank1));
    QVERIFY(!fs::exists(h.state.files.Bank2));
  }

  void updateDeviceRefusesADocumentCutShort() {
    Harness h;
    h.start();
    const fs::path demo = fs::path(QUILLON_FIXTURES_DIR) / ".." / ".." / "examples" / "DemoLine";
    fs::copy(demo, h.state.Projects_Dir / "DemoLine", fs::copy_options::recursive);
    openProject(h.state, "DemoLine");
    std::string document;
    QVERIFY(readWholeFile(h.state.files.EtherCAT_Master, document));
    // Keeps only the first half of the characters, so the document ends partway through.
    QVERIFY(writeFileAtomically(h.state.files.EtherCAT_Master,
                                document.substr(0, document.size() / 2)));
    // Never built as an empty line: the document and the reason are named, nothing written.
    h.main().Btn_CreateBin->click();
    QCOMPARE(h.prompts.shown.size(), size_t(1));
    QCOMPARE(h.prompts.shown[0].kind, QString("error"));
    const QString text = h.prompts.shown[0].text;
    // The error is the same write failure as for an unwritable bin folder. It also names the
    // document and a line, so the cause can be found in the file.
    QVERIFY2(text.startsWith("Error! The device images could not be written: "), qPrintable(text));
    QVERIFY2(text.contains("EtherCAT_Master.xml: line "), qPrintable(text));
    QVERIFY(h.modal.shown.isEmpty());
    QVERIFY(!fs::exists(h.state.files.Bank1));
    QVERIFY(!fs::exists(h.state.files.Bank2));
  }

  void aProjectIsOpenInOneWriterOnly() {
    // Another configurator holds Line1; this one may open Zeta but not Line1.
    Harness h;
    for (const char* p : {"Line1", "Zeta"})
      fs::create_directories(h.exeDir() / "PROJECTS" / p);
    const fs::path line1 = h.exeDir() / "PROJECTS" / "Line1";
    // The QLockFile on the project's lock file plays the other configurator. tryLock(0) takes the
    // lock at once, without waiting.
    QLockFile other(QString::fromStdString((line1 / kProjectLockFileName).string()));
    other.setStaleLockTime(0);
    QVERIFY(other.tryLock(0));
    h.writeFile("Quillon.xml",
                "<Conf_Settings><lastproj><projectname>Line1</projectname></lastproj>"
                "</Conf_Settings>");
    h.start();
    QVERIFY(!h.state.projectOpen());  // the last project is held by the other one
    QCOMPARE(h.prompts.shown.size(), size_t(1));
    // The refusal at start is the only prompt. Its text goes on to name the holding process.
    QVERIFY(h.prompts.shown[0].text.startsWith(
        "Error! The project is in use by another configurator or command, so it cannot be "
        "changed here: process "));
    // Scripts the open dialog to pick a row and press OK. With Line1 and Zeta listed, row 0 is
    // Line1 and row 1 is Zeta.
    const auto open = [&](int row) {
      h.modal.expect([row](QDialog& d) {
        auto& dialog = static_cast<TFOpenConf&>(d);
        dialog.ListBox1->setCurrentRow(row);
        dialog.Btn_OK->click();
      });
      h.main().Btn_Open->click();
    };
    open(1);
    QCOMPARE(h.state.Project_Name, std::string("Zeta"));
    // A command-line writer is refused while this configurator holds Zeta.
    QCOMPARE(ProjectLock::acquire(h.exeDir() / "PROJECTS" / "Zeta").status(),
             ProjectLock::Status::InUse);
    open(0);  // Line1 is still held: Zeta stays open
    QCOMPARE(h.state.Project_Name, std::string("Zeta"));
    // The refused open of Line1 adds the second prompt and changes nothing else.
    QCOMPARE(h.prompts.shown.size(), size_t(2));
    other.unlock();
    open(0);
    QCOMPARE(h.state.Project_Name, std::string("Line1"));
    // Zeta is free again; Line1 now belongs to this configurator, and a command reads who
    // holds it from the configurator's lock file.
    QVERIFY(ProjectLock::acquire(h.exeDir() / "PROJECTS" / "Zeta").held());
    const ProjectLock refused = ProjectLock::acquire(line1);
    QCOMPARE(refused.status(), ProjectLock::Status::InUse);
    // The holder text is built from this process's pid, lockProgramName() and the host name, as
    // "process pid (program) on host".
    QCOMPARE(QString::fromStdString(refused.holder()),
             QString("process %1 (%2) on %3")
                 .arg(QCoreApplication::applicationPid())
                 .arg(QString::fromStdString(lockProgramName()), QSysInfo::machineHostName()));

    // A command's lock refuses the configurator; one left by an ended command is taken over.
    {
      const ProjectLock command = ProjectLock::acquire(h.exeDir() / "PROJECTS" / "Zeta");
      QVERIFY(command.held());
      open(1);
      QCOMPARE(h.state.Project_Name, std::string("Line1"));
      // While command holds Zeta, the switch to it is refused with a third prompt and Line1 stays
      // open. command goes out of scope at the end of the block.
      QCOMPARE(h.prompts.shown.size(), size_t(3));
    }
    // The child exits at once and waitpid collects it, so its pid names a process that has ended.
    // A lock file written with that pid, a program name and this host is then taken over without a
    // prompt: the count stays at 3.
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    h.writeFile("PROJECTS/Zeta/" + std::string(kProjectLockFileName),
                std::to_string(ended) + "\nquillon-cli\n" +
                    QSysInfo::machineHostName().toStdString() + "\n");
    open(1);
    QCOMPARE(h.state.Project_Name, std::string("Zeta"));
    QCOMPARE(h.prompts.shown.size(), size_t(3));
  }

  // The info button opens FAbout at 425 by 148. A left click on the link label opens exactly one
  // URL, ending in the home-page path.
  void aboutAndHomePage() {
    Harness h;
    h.start();
    h.modal.expect([](QDialog& d) {
      QCOMPARE(d.size(), QSize(425, 148));
      d.accept();
    });
    h.main().Btn_Info->click();
    QCOMPARE(h.modal.shown, QStringList{"FAbout"});
    QTest::mouseClick(h.main().L_Velmora, Qt::LeftButton);
    QCOMPARE(h.urls.opened.size(), size_t(1));
    QVERIFY(QString::fromStdString(h.urls.opened[0]).endsWith("/HOME/default.asp?frompg=SWX9T40"));
  }
};

QUILLON_GUI_TEST(MainWindowTest)
#include "MainWindowTest.moc"
