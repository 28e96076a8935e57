// The Software Options dialog: language paging, language change, the connection options.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include "GuiTest.h"
#include "Harness.h"
#include "core/shell/Settings.h"
#include "gui/common/ClickableLabel.h"
#include "gui/shell/TFNew_Project.h"
#include "gui/shell/TFQuilloneFirmWare.h"
#include "gui/shell/TFSoftOptions.h"

using namespace quillon;
using namespace quillon::gui;
using namespace quillon::gui::test;
namespace fs = std::filesystem;

namespace {

// A one-pixel 24-bit BMP, enough to show as a flag.
std::string tinyBmp() {
  const unsigned char bytes[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0,   0, 0,  40,
                                 0,   0,   0,  1, 0, 0, 0, 1, 0, 0, 0,  1,   0, 24, 0,
                                 0,   0,   0,  0, 4, 0, 0, 0, 0, 0, 0,  0,   0, 0,  0,
                                 0,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,  255, 0};
  // The pointer-and-length constructor keeps every byte, including the zeros that would end a C
  // string early.
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

bool shown(QWidget* w) {
  // Asks whether the widget would show once its window is shown, so the check holds whether or not
  // the scripted dialog is actually on screen.
  return w->isVisibleTo(w->window());
}

}  // namespace

class SoftOptionsTest : public QObject {
  Q_OBJECT

 private slots:
  // Seven names and six label slots per page give two pages. Sorted without regard to case,
  // deutsch, English, Espanol, Francais, Italiano and Polski fill page 1, and Svenska is alone on
  // page 2.
  void sevenLanguagesPageAndFlags() {
    Harness h;
    for (const char* name :
         {"English", "deutsch", "Italiano", "Francais", "Espanol", "Polski", "Svenska"}) {
      // Empty language files are enough to be listed; only the file names matter here.
      h.writeFile(std::string("LANGUAGE/") + name + ".lng", "");
    }
    h.writeFile("LANGUAGE/Italiano.bmp", tinyBmp());
    h.start();
    // The script must be queued before the Options button is pressed, since the dialog runs it
    // from inside that click.
    h.modal.expect([](QDialog& d) {
      auto& o = static_cast<TFSoftOptions&>(d);
      QCOMPARE(o.PC_Options->currentWidget(), o.TS_Language);
      QCOMPARE(o.L_Sel_Lang->text(), QString("Selected Language : English"));
      QCOMPARE(o.L_Page_Lang->text(), QString("Page 1 / 2"));
      QVERIFY(!shown(o.Btn_Prev));
      QVERIFY(shown(o.Btn_Next));
      QCOMPARE(o.L_L[0]->text(), QString("deutsch"));  // sorted without regard to case
      QCOMPARE(o.L_L[1]->text(), QString("English"));
      for (int k = 0; k < 6; ++k)
        QVERIFY(shown(o.L_L[k]));
      // Only Italiano has a flag and there is no default flag.
      QCOMPARE(o.L_L[4]->text(), QString("Italiano"));
      // Slot 4 holds Italiano, the one name with a matching bitmap.
      QVERIFY(shown(o.I_L[4]));
      QVERIFY(!shown(o.I_L[0]));

      o.Btn_Next->click();
      QCOMPARE(o.L_Page_Lang->text(), QString("Page 2 / 2"));
      QVERIFY(shown(o.Btn_Prev));
      QVERIFY(!shown(o.Btn_Next));
      // The last page fills only its first slot; the other five labels and flags are hidden.
      QCOMPARE(o.L_L[0]->text(), QString("Svenska"));
      for (int k = 1; k < 6; ++k)
        QVERIFY(!shown(o.L_L[k]) && !shown(o.I_L[k]));
      o.Btn_Prev->click();
      QCOMPARE(o.L_Page_Lang->text(), QString("Page 1 / 2"));
      o.Btn_Cancel->click();
    });
    h.main().Btn_Opz->click();
    // Checks that the modal runner's leftOpen list is empty after the script.
    QVERIFY(h.modal.leftOpen.isEmpty());
  }

  void languageChangeShowsAtOnceAndSurvivesCancelOnlyOnScreen() {
    Harness h;
    h.writeFile("LANGUAGE/English.lng", "");
    // Windows-1252 without a byte-order mark: 0xB6 is the pilcrow.
    h.writeFile("LANGUAGE/Deutsch.lng",
                "STR15 = Neue Konfiguration\r\nSTR102 = Name der neuen Konfiguration\r\n"
                "STR304 = \xB6Gew\xE4hlte Sprache : \xB6\r\n");
    h.start();
    TFQuilloneFirmWare& w = h.main();
    h.modal.expect([&](QDialog& d) {
      auto& o = static_cast<TFSoftOptions&>(d);
      // Only Deutsch.lng and English.lng exist, and Deutsch sorts first.
      QCOMPARE(o.L_L[0]->text(), QString("Deutsch"));
      QTest::mouseClick(o.L_L[0], Qt::LeftButton);  // answered No: nothing changes
      QCOMPARE(w.Btn_New->text(), QString("New Configuration"));
      // One Yes is queued for the second click only, so the first prompt gets no scripted answer.
      h.prompts.answers.push_back(Prompts::Answer::Yes);
      QTest::mouseClick(o.L_L[0], Qt::LeftButton);
      // The main window and this dialog show the new language before the dialog closes.
      QCOMPARE(w.Btn_New->text(), QString("Neue Konfiguration"));
      // The pilcrows around STR304's text do not appear in the label; the selected language's name
      // follows the translated prefix.
      QCOMPARE(o.L_Sel_Lang->text(), QString::fromUtf8("Gewählte Sprache : Deutsch"));
      o.Btn_Cancel->click();
    });
    w.Btn_Opz->click();
    // Both prompts name English as the current language, because the first was declined and
    // nothing changed before the second.
    QCOMPARE(h.prompts.log(),
             (QStringList{"yesno: Do you want to change the Language from English to Deutsch?",
                          "yesno: Do you want to change the Language from English to Deutsch?"}));
    // Cancel leaves the screen in Deutsch.
    QCOMPARE(w.Btn_New->text(), QString("Neue Konfiguration"));
    // The New Project window, created at start, is retranslated too, from STR102.
    QCOMPARE(h.windows->newProject->Label1->text(), QString("Name der neuen Konfiguration"));
    QCOMPARE(h.state.Language_Name, std::string("English"));  // what the next start uses
    // Settings read back from the program folder after closing still hold English, so Cancel kept
    // the change off disk.
    w.close();
    AppState next;
    next.Exe_Dir = h.exeDir();
    readSettings(next);
    QCOMPARE(next.Language_Name, std::string("English"));
  }

  void okStoresOptionsAndSwitchesTimer() {
    Harness h;
    h.writeFile("LANGUAGE/Deutsch.lng", "STR15 = Neue Konfiguration\r\n");
    h.start();
    h.modal.expect([&](QDialog& d) {
      auto& o = static_cast<TFSoftOptions&>(d);
      // With the internet option off at start, both the update tick box and the check button are
      // disabled.
      QVERIFY(!o.CB_Update->isEnabled());
      QVERIFY(!o.Btn_Check_Update->isEnabled());
      o.CB_En_Con->setChecked(true);
      QVERIFY(o.CB_Update->isEnabled());
      // The check button needs the update tick as well, not just the connection.
      QVERIFY(!o.Btn_Check_Update->isEnabled());
      o.CB_Update->setChecked(true);
      QVERIFY(o.Btn_Check_Update->isEnabled());
      o.CB_En_Con->setChecked(false);  // both follow at once; the tick stays
      QVERIFY(!o.CB_Update->isEnabled() && o.CB_Update->isChecked());
      QVERIFY(!o.Btn_Check_Update->isEnabled());
      o.CB_En_Con->setChecked(true);
      o.CB_Soft_Set_Jump_Table->setChecked(true);
      h.prompts.answers.push_back(Prompts::Answer::Yes);
      // L_L[0] is Deutsch, which sorts before the built-in English; the queued Yes accepts the
      // change.
      QTest::mouseClick(o.L_L[0], Qt::LeftButton);
      o.Btn_OK->click();
    });
    h.main().Btn_Opz->click();
    // Internet and update both on is what keeps the update timer running.
    QVERIFY(h.main().Timer_Update->isActive());
    QCOMPARE(h.state.Language_Name, std::string("Deutsch"));
    AppState saved;  // OK writes the settings at once
    saved.Exe_Dir = h.exeDir();
    readSettings(saved);
    QVERIFY(saved.enable_internet && saved.enable_update && saved.enable_jump_field_tables);
    // An option left alone in the dialog stays off in the saved file.
    QVERIFY(!saved.Double_Click_Auto_Size);
    QCOMPARE(saved.Language_Name, std::string("Deutsch"));

    // Reopening shows the stored ticks, and OK with the update tick cleared must stop the timer.
    h.modal.expect([&](QDialog& d) {
      auto& o = static_cast<TFSoftOptions&>(d);
      QVERIFY(o.CB_En_Con->isChecked() && o.CB_Update->isChecked());
      o.CB_Update->setChecked(false);
      o.Btn_OK->click();
    });
    h.main().Btn_Opz->click();
    QVERIFY(!h.main().Timer_Update->isActive());
  }

  void noLanguageFilesStillOfferEnglish() {
    Harness h;
    h.start();
    h.modal.expect([](QDialog& d) {
      auto& o = static_cast<TFSoftOptions&>(d);
      // English, the built-in language, with a built-in flag; one page needs no pager.
      QVERIFY(shown(o.L_L[0]));
      QCOMPARE(o.L_L[0]->text(), QString("English"));
      QVERIFY(shown(o.I_L[0]));
      for (int k = 1; k < 6; ++k)
        QVERIFY(!shown(o.L_L[k]));
      QVERIFY(!shown(o.L_Page_Lang) && !shown(o.Btn_Prev) && !shown(o.Btn_Next));
      o.Btn_Cancel->click();
    });
    h.main().Btn_Opz->click();
  }

  void backToEnglishWithoutAnEnglishFile() {
    Harness h;
    // Only STR13 is translated, and the main window shows it as the Options button's tooltip.
    h.writeFile("LANGUAGE/Deutsch.lng", "STR13 = Optionen\r\n");
    h.start();
    TFQuilloneFirmWare& w = h.main();
    // Two Yes answers are queued up front, one for each language change in the script.
    h.prompts.answers.push_back(Prompts::Answer::Yes);
    h.prompts.answers.push_back(Prompts::Answer::Yes);
    h.modal.expect([&](QDialog& d) {
      auto& o = static_cast<TFSoftOptions&>(d);
      QCOMPARE(o.L_L[0]->text(), QString("Deutsch"));
      QCOMPARE(o.L_L[1]->text(), QString("English"));
      QTest::mouseClick(o.L_L[0], Qt::LeftButton);
      QCOMPARE(w.Btn_Opz->toolTip(), QString("Optionen"));
      QTest::mouseClick(o.L_L[1], Qt::LeftButton);  // and back
      // Without an English.lng file, returning to English restores the built-in text.
      QCOMPARE(w.Btn_Opz->toolTip(), QString("Options"));
      o.Btn_OK->click();
    });
    w.Btn_Opz->click();
    // OK stores the last language chosen.
    QCOMPARE(h.state.Language_Name, std::string("English"));
  }
};

// Registers the class with the shared runner of quillon_gui_tests instead of giving it its own
// main.
QUILLON_GUI_TEST(SoftOptionsTest)
#include "SoftOptionsTest.moc"
