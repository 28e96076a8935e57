/*
 * Builds the main window: a fixed-size panel of step labels and step buttons, a status area below
 * a rule, and a hidden link that announces a newer version. The constructor runs startUp on the
 * shared AppState, takes the lock of the project startUp opened, and starts or stops the update
 * timer from the settings. Every button goes through Btn_Click, which runs the dialogs held in
 * windows_ and refuses steps 2 to 5 while no project is open. Creating or opening a project is
 * followed by lockOpenProject, which falls back to the earlier project when the new one is locked
 * elsewhere.
 */
#include "gui/shell/TFQuilloneFirmWare.h"

#include <algorithm>
#include <optional>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>

#include "core/files/ProjectLock.h"
#include "core/image/ImageBuilder.h"
#include "core/image/ImageSources.h"
#include "core/image/ImageValueCheck.h"
#include "core/shell/AppState.h"
#include "core/shell/MakerSite.h"
#include "core/shell/Projects.h"
#include "core/shell/Settings.h"
#include "core/shell/StartUp.h"
#include "core/shell/VersionCheck.h"
#include "gui/common/AccessibleNames.h"
#include "gui/common/DialogFrame.h"
#include "gui/common/Icons.h"
#include "gui/common/QtText.h"
#include "gui/common/Services.h"
#include "gui/esi/TFEtherCATMaster_SelectDev.h"
#include "gui/ethercat/TFEtherCATMaster.h"
#include "gui/ethercat/TFEtherCATMaster_PDO_Map_Insert.h"
#include "gui/ethercat/TFEtherCATMaster_PDO_Mapping.h"
#include "gui/ethercat/TFEtherCATMaster_Slots.h"
#include "gui/parameters/TFParGen.h"
#include "gui/profinet/ProfinetXml.h"
#include "gui/profinet/TFProfinetFileName.h"
#include "gui/shell/ProjectLockKeeper.h"
#include "gui/shell/RecentProjectsStore.h"
#include "gui/shell/TFAbout.h"
#include "gui/shell/TFNew_Project.h"
#include "gui/shell/TFOpenConf.h"
#include "gui/shell/TFSoftOptions.h"
#include "gui/shell/Windows.h"
#include "gui/update/TFBoot.h"

namespace quillon::gui {
namespace {

// The update check's first period; it waits a minute after start.
constexpr int kFirstUpdatePeriodMs = 60000;
// The status area's texts, each followed by a path.
constexpr int kMsgGsdmlWritten = 40;
// Status texts for a written image set, and for an updater that was or was not started.
constexpr int kMsgImagesWritten = 41;
constexpr int kMsgUpdaterStarted = 42;
constexpr int kMsgUpdaterNotStarted = 43;

// Gives a label the same grey text colour as the dialog titles; every label made by label() gets
// it.
void setGrey(QLabel* label) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, kTitleGrey);
  label->setPalette(p);
}

}  // namespace

TFQuilloneFirmWare::TFQuilloneFirmWare(AppState& state, Services& services,
                                       const std::filesystem::path& exeDir)
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
      state_(state),
      services_(services) {
  setObjectName(QStringLiteral("FQuilloneFirmWare"));
  applyWindowLook(*this);

  // Controls at their places in the client area.
  L_SW_Code = label(16, 8, false);
  QFont codeFont = L_SW_Code->font();
  codeFont.setPixelSize(32);
  L_SW_Code->setFont(codeFont);
  L_SW_Desc = label(16, 42, true);
  L_Begin = label(16, 84, true);
  // Shape2 is the silver frame drawn around the two lines that name the open configuration.
  Shape2 = new QFrame(this);
  Shape2->setGeometry(80, 70, 348, 36);
  Shape2->setStyleSheet(QStringLiteral("QFrame { border: 1px solid silver; }"));
  L_Name_Conf = label(87, 75, false);
  L_Name_Conf_L2 = label(87, 88, false);
  // A width of 336 keeps each line inside the 348-pixel frame, which starts 7 pixels to their
  // left.
  for (QLabel* l : {L_Name_Conf, L_Name_Conf_L2})
    l->setFixedWidth(336);

  // The three small buttons sit along the top, 58 pixels apart, each 50 pixels square.
  Btn_Info = smallButton(516, programIcon("info"));
  Btn_Opz = smallButton(574, programIcon("options"));
  Btn_Close = smallButton(632, programIcon("close"));

  // The update link stays hidden until a version check reports a newer version.
  LL_Update = label(208, 19, true);
  LL_Update->setTextFormat(Qt::RichText);
  LL_Update->setVisible(false);

  L_Step_1 = label(16, 128, true);
  // Steps are spaced 44 pixels apart, and each step label sits 16 pixels below the top of its
  // button.
  Btn_New = stepButton(80, 112, programIcon("new"));
  Btn_Open = stepButton(258, 112, programIcon("open"));
  L_Step_2 = label(16, 172, false);
  Btn_Prm_Gen = stepButton(80, 156, programIcon("parameters"));
  L_Step_3 = label(16, 216, false);
  Btn_EtherCAT_Set_Access = stepButton(80, 200, programIcon("ethercat"));
  L_Step_4 = label(16, 260, false);
  Btn_PROFINET_XML = stepButton(80, 244, programIcon("gsdml"));
  L_Step_5 = label(16, 304, false);
  Btn_CreateBin = stepButton(80, 288, programIcon("update"));
  L_Step_6 = label(16, 348, false);
  L_Step_7 = label(16, 392, false);
  L_Step_8 = label(16, 436, false);
  // Steps 6 to 8 have labels but no buttons and stay hidden, though Set_Lang still fills their
  // texts.
  for (QLabel* l : {L_Step_6, L_Step_7, L_Step_8})
    l->setVisible(false);

  // The address shares the row of step 5, and its x is corrected once its text is known.
  L_Velmora = label(565, L_Step_5->y(), true);
  L_Velmora->setCursor(Qt::PointingHandCursor);
  L_Velmora->installEventFilter(this);

  Shape1 = new QFrame(this);
  Shape1->setFrameShape(QFrame::HLine);
  // The rule lies 51 pixels below the last step button: with that button at 288, the rule is at
  // 339 and the status area starts at 347.
  Shape1->setGeometry(10, Btn_CreateBin->y() + 51, 674, 1);
  Shape1->setStyleSheet(QStringLiteral("QFrame { border: none; background: silver; }"));

  L_Status = new QLabel(this);
  L_Status->setObjectName(QStringLiteral("L_Status"));
  L_Status->setGeometry(16, Shape1->y() + 8, kClientWidth - 32, 80);
  L_Status->setWordWrap(true);
  L_Status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  L_Status->setTextInteractionFlags(Qt::TextSelectableByMouse);

  // The window height follows the last step button: 288 + 152 = 440 pixels.
  setFixedSize(kClientWidth, Btn_CreateBin->y() + 152);

  Timer_Update = new QTimer(this);
  // The first period runs once; Timer_UpdateTimer switches to the later period after the first
  // check.
  Timer_Update->setInterval(kFirstUpdatePeriodMs);
  connect(Timer_Update, &QTimer::timeout, this, &TFQuilloneFirmWare::Timer_UpdateTimer);
  LL_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  // The label does not open links itself; linkActivated hands each link to the URL opener in
  // Services.
  LL_Update->setOpenExternalLinks(false);
  connect(LL_Update, &QLabel::linkActivated, this, &TFQuilloneFirmWare::LL_UpdateLinkClick);

  for (QPushButton* b : {Btn_Info, Btn_Opz, Btn_Close, Btn_New, Btn_Open, Btn_Prm_Gen,
                         Btn_EtherCAT_Set_Access, Btn_PROFINET_XML, Btn_CreateBin}) {
    // Every button goes to the single Btn_Click dispatcher, which tells them apart by pointer.
    connect(b, &QPushButton::clicked, this, [this, b] { Btn_Click(b); });
  }

  // The application state: folders, settings, language and the open project.
  startUp(state_, exeDir);
  // The lock keeper is made only after startUp, because the project to lock is the one startUp put
  // into the state.
  projectLock_ = std::make_unique<ProjectLockKeeper>();
  // An empty earlier name means that if the project startUp opened is locked elsewhere, the window
  // starts with no project open.
  lockOpenProject(std::string());
  // This runs after startUp, so the timer follows the loaded settings.
  updateTimerState();

  setWindowTitle(toQ(state_.SW_Title));
  L_SW_Code->setText(toQ(state_.SW_Code));
  L_SW_Desc->setText(toQ(state_.SW_Desc));
  L_Velmora->setText(QString::fromLatin1(kMakerWebAddress));
  L_Velmora->adjustSize();
  // The address stands at 565 unless the font makes it wider than the window allows.
  L_Velmora->move(std::min(565, Shape1->geometry().right() - L_Velmora->width()), L_Velmora->y());
  Set_Lang();
}

TFQuilloneFirmWare::~TFQuilloneFirmWare() = default;

// Makes a grey label at a fixed place; it gets its size from adjustSize once Set_Lang has given it
// text.
QLabel* TFQuilloneFirmWare::label(int left, int top, bool bold) {
  auto* l = new QLabel(this);
  l->move(left, top);
  setGrey(l);
  if (bold) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  return l;
}

// Makes a flat 170 by 36 step button with a 24-pixel icon and left-aligned text; its caption comes
// from Set_Lang.
QPushButton* TFQuilloneFirmWare::stepButton(int left, int top, const QIcon& glyph) {
  auto* b = new QPushButton(glyph, QString(), this);
  b->setGeometry(left, top, 170, 36);
  b->setIconSize(QSize(24, 24));
  b->setFlat(true);
  b->setStyleSheet(
      QStringLiteral("QPushButton { text-align: left; padding-left: 6px; border: 1px solid "
                     "#c8c6b8; background: #fdfcf6; } QPushButton:hover { background: "
                     "#ecebe0; }"));
  return b;
}

QPushButton* TFQuilloneFirmWare::smallButton(int left, const QIcon& glyph) {
  auto* b = new QPushButton(glyph, QString(), this);
  b->setGeometry(left, 8, 50, 50);
  b->setIconSize(QSize(24, 24));  // one size for the whole icon set
  b->setFlat(true);
  return b;
}

// Fills every text from the message table. Steps 1 to 8 take messages 1 to 8 in order, and each
// label is then resized to its new text, since labels are created without a size.
void TFQuilloneFirmWare::Set_Lang() {
  const AppState& s = state_;
  L_Begin->setText(toQ(s.msg(0)));
  QLabel* steps[] = {L_Step_1, L_Step_2, L_Step_3, L_Step_4,
                     L_Step_5, L_Step_6, L_Step_7, L_Step_8};
  for (int i = 0; i < 8; ++i)
    steps[i]->setText(toQ(s.msg(i + 1)));
  for (QLabel* l : steps)
    l->adjustSize();
  L_Begin->adjustSize();
  Btn_Info->setToolTip(toQ(s.msg(12)));
  Btn_Opz->setToolTip(toQ(s.msg(13)));
  Btn_Close->setToolTip(toQ(s.msg(14)));
  // The icon-only buttons are named by their hints for screen readers.
  Btn_Info->setAccessibleName(toQ(s.msg(12)));
  Btn_Opz->setAccessibleName(toQ(s.msg(13)));
  Btn_Close->setAccessibleName(toQ(s.msg(14)));
  Btn_New->setText(toQ(s.msg(15)));
  Btn_Open->setText(toQ(s.msg(16)));
  Btn_CreateBin->setText(toQ(s.msg(17)));
  Btn_Prm_Gen->setText(toQ(s.msg(20)));
  Btn_EtherCAT_Set_Access->setText(toQ(s.msg(21)));
  Btn_PROFINET_XML->setText(toQ(s.msg(73)));
  Btn_New->setToolTip(toQ(s.msg(22)));
  Btn_Open->setToolTip(toQ(s.msg(23)));
  Btn_Prm_Gen->setToolTip(toQ(s.msg(24)));
  Btn_EtherCAT_Set_Access->setToolTip(toQ(s.msg(25)));
  Btn_CreateBin->setToolTip(toQ(s.msg(26)));
  Btn_PROFINET_XML->setToolTip(toQ(s.msg(74)));
  // The configuration lines are rebuilt as well, and then every control gets its name for screen
  // readers.
  showActiveConfiguration();
  nameForScreenReaders(*this);
}

// Results are shown in green and errors in red; the text is also set as the accessible name so
// that screen readers can report it.
void TFQuilloneFirmWare::showStatus(const QString& text, bool error) {
  QPalette p = L_Status->palette();
  p.setColor(QPalette::WindowText, error ? QColor(176, 0, 0) : QColor(32, 96, 32));
  L_Status->setPalette(p);
  L_Status->setText(text);
  L_Status->setAccessibleName(text);
}

void TFQuilloneFirmWare::showActiveConfiguration() {
  const ActiveConfigurationTexts texts = activeConfigurationTexts(state_);
  L_Name_Conf->setText(toQ(texts.line1));
  L_Name_Conf_L2->setText(toQ(texts.line2));
}

// Renews the texts of this window and, once windows_ is set, those of every dialog it holds;
// before that, only this window changes.
void TFQuilloneFirmWare::Change_Language() {
  Set_Lang();
  if (!windows_) return;
  windows_->newProject->Set_Lang();
  windows_->openConf->Set_Lang();
  windows_->softOptions->Set_Lang();
  windows_->boot->Set_Lang();
  windows_->parGen->Set_Lang();
  windows_->profinetFileName->Set_Lang();
  windows_->etherCATMaster->Set_Lang();
  windows_->selectDev->Set_Lang();
  windows_->slotsDialog->Set_Lang();
  windows_->pdoMapping->Set_Lang();
  windows_->pdoMapInsert->Set_Lang();
}

// Follows the setting: the timer runs when the setting enables it and is stopped otherwise.
void TFQuilloneFirmWare::updateTimerState() {
  if (state_.updateTimerEnabled()) {
    // A running timer keeps its countdown: starting it again would put the next check off.
    if (!Timer_Update->isActive()) Timer_Update->start();
  } else {
    Timer_Update->stop();
  }
}

// The order matters: New, Open, Close, Info and Options are handled before the project check, so
// only the step buttons after it are refused, with message 18, while no project is open.
void TFQuilloneFirmWare::Btn_Click(QObject* sender) {
  if (sender == Btn_New) {
    Create_New_Project();
  } else if (sender == Btn_Open) {
    Open_Project();
  } else if (sender == Btn_Close) {
    close();
  } else if (sender == Btn_Info) {
    if (windows_) windows_->about->showModal();
  } else if (sender == Btn_Opz) {
    // Settings are saved and the timer state rechecked only when the options dialog ends with OK.
    if (windows_ && windows_->softOptions->showModal() == QDialog::Accepted) {
      Save_Setting();
      updateTimerState();
    }
  } else if (!state_.projectOpen()) {
    services_.prompts.error(this, toQ(state_.msg(18)));
  } else if (sender == Btn_Prm_Gen) {
    if (windows_) windows_->parGen->showModal();  // its effect is the file it writes
  } else if (sender == Btn_EtherCAT_Set_Access) {
    if (windows_) windows_->etherCATMaster->showModal();  // its effect is the file it writes
  } else if (sender == Btn_PROFINET_XML) {
    PROFINET_XML();
  } else if (sender == Btn_CreateBin) {
    Update_Device();
  }
}

// The name from before the dialog lets lockOpenProject return to that project if the new one
// cannot be locked.
void TFQuilloneFirmWare::Create_New_Project() {
  const std::string before = state_.Project_Name;
  if (!windows_ || windows_->newProject->showModal() != QDialog::Accepted) return;
  // The new project is recorded as recent only when its lock was taken.
  if (lockOpenProject(before)) recordOpenedProject(state_, state_.Project_Name);
  showActiveConfiguration();
}

void TFQuilloneFirmWare::Open_Project() {
  const std::string before = state_.Project_Name;
  if (!windows_ || windows_->openConf->showModal() != QDialog::Accepted) return;
  // The dialog only picks a name; the project is opened here and locked just after.
  openProject(state_, windows_->openConf->Name_Conf);
  // projectOpen is checked as well: an empty Name_Conf from an empty list opens no project and is
  // not recorded.
  if (lockOpenProject(before) && state_.projectOpen())
    recordOpenedProject(state_, windows_->openConf->Name_Conf);
  showActiveConfiguration();
}

// Locks the project that state_ now holds; an empty Project_Path releases any lock and succeeds.
// On failure, the user is told which process holds the lock. state_ then goes back to `before` if
// a lock is still held, or to no project if none is.
bool TFQuilloneFirmWare::lockOpenProject(const std::string& before) {
  QString holder;
  if (projectLock_->hold(state_.Project_Path, &holder)) return true;
  services_.prompts.error(this, toQ(state_.msg(kMsgProjectInUse)) + holder);
  // The lock held until now is still held: that project stays open.
  openProject(state_, projectLock_->heldFolder().empty() ? std::string() : before);
  return false;
}

// Two dialogs run in turn, the name dialog and then the save dialog; cancelling either one writes
// nothing and leaves the status area unchanged.
void TFQuilloneFirmWare::PROFINET_XML() {
  if (!windows_ || windows_->profinetFileName->showModal() != QDialog::Accepted) return;
  std::filesystem::path written;
  if (Save_GSDML_File(this, state_, services_.prompts, windows_->profinetFileName->Name_File_XML,
                      &written)) {
    showStatus(toQ(state_.msg(kMsgGsdmlWritten)) + toQ(written));
  }
}

// Builds the device images in stages, and any stage can stop the build: reading the sources,
// checking that every value fits, building the banks, confirming an empty configuration, and
// saving. Read, build and save failures appear both in the status area and in an error box, while
// a value that does not fit appears only in a box. Success opens the boot dialog for the update by
// Ethernet.
bool TFQuilloneFirmWare::Update_Device() {
  // The documents are read and parsed once; one that cannot be read whole builds nothing.
  ImageSources sources;
  loadImageSources(state_.files, sources);
  if (!sources.readable()) {
    const QString why = toQ(state_.msg(kMsgImageNotWritten)) + toQ(sources.unreadableFile) + ": " +
                        toQ(sources.error);
    showStatus(why, true);
    services_.prompts.error(this, why);
    return false;
  }
  // A value the image would cut to its field's width refuses the build.
  if (const std::optional<ImageValueFailure> failure = Check_Image_Values(sources)) {
    services_.prompts.error(this, toQ(state_.msg(kMsgImageValueDoesNotFit)) + toQ(failure->text()));
    return false;
  }
  const DeviceImages images = Build_Banks(sources);
  if (!images.ok()) {
    const QString why = toQ(state_.msg(images.errorMessage)) + QString::number(images.bank2Size);
    showStatus(why, true);
    services_.prompts.error(this, why);
    return false;
  }
  // A build with no slaves is written only after the user answers Yes.
  if (images.slaveCount == 0 &&
      services_.prompts.confirmYesNo(this, toQ(state_.msg(kMsgEmptyConfiguration))) !=
          Prompts::Answer::Yes)
    return false;
  std::string error;
  if (!Save_Banks(images, state_.files, &error)) {
    const QString why = toQ(state_.msg(kMsgImageNotWritten)) + toQ(error);
    showStatus(why, true);
    services_.prompts.error(this, why);
    return false;
  }
  // The success text is followed by the folder that holds the Bank1 file.
  showStatus(toQ(state_.msg(kMsgImagesWritten)) + toQ(state_.files.Bank1.parent_path()));
  showDeviceUpdate();
  return true;
}

// Writes the settings through the core Save_Setting. A failure is shown as a warning with the
// settings path and the reason, and the caller decides whether to go on.
bool TFQuilloneFirmWare::Save_Setting() {
  std::string error;
  if (quillon::Save_Setting(state_, &error)) return true;
  services_.prompts.warning(
      this, toQ(state_.msg(27)) + toQ(state_.settingsPath()) + " (" + toQ(error) + ")");
  return false;
}

// Starts the program through the launcher, bounded by startProgramLimit. While it waits, the
// callback keeps processing events other than user input. Every outcome except NotStarted is
// reported as started.
void TFQuilloneFirmWare::Start_Program(const std::filesystem::path& NomeSW,
                                       const std::string& Parameter, bool tipo) {
  const StartProgramOutcome outcome = quillon::Start_Program(
      services_.launcher, NomeSW, Parameter, tipo, startProgramLimit,
      [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
  if (outcome == StartProgramOutcome::NotStarted) {
    showStatus(toQ(state_.msg(kMsgUpdaterNotStarted)) + toQ(NomeSW), true);
  } else {
    showStatus(toQ(state_.msg(kMsgUpdaterStarted)) + toQ(NomeSW));
  }
}

// Opens the boot dialog set to the update by Ethernet; it is called after a build has been saved.
void TFQuilloneFirmWare::showDeviceUpdate() {
  if (!windows_) return;
  windows_->boot->Form_Type = TFBoot::kUpdateByEthernet;
  windows_->boot->showModal();
}

void TFQuilloneFirmWare::Timer_UpdateTimer() {
  // The check blocks this thread until the server answers or the request times out; the
  // timer stays off meanwhile so that checks never overlap.
  Timer_Update->stop();
  // A newer version shows the download link with message 19; otherwise the link is hidden again.
  if (Check_Version(services_.versions, state_.SW_Version)) {
    LL_Update->setText(toQ(linkLabelText(downloadAddress(), state_.msg(19))));
    LL_Update->adjustSize();
    LL_Update->setVisible(true);
  } else {
    LL_Update->setVisible(false);
  }
  // Every check after the first uses kUpdateCheckLaterPeriodMs.
  Timer_Update->setInterval(kUpdateCheckLaterPeriodMs);
  Timer_Update->start();
}

void TFQuilloneFirmWare::LL_UpdateLinkClick(const QString& link) {
  services_.urls.Open_Address(toStd(link));
}

void TFQuilloneFirmWare::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the first showing centres the window; later showings leave it where it is.
  if (centred_) return;
  // The first showing: centred on the screen it opens on.
  centred_ = true;
  if (const QScreen* shown = screen()) {
    QRect frame = frameGeometry();
    // The whole frame, title bar included, is centred in the screen's available area, which leaves
    // out task bars.
    frame.moveCenter(shown->availableGeometry().center());
    move(frame.topLeft());
  }
}

void TFQuilloneFirmWare::closeEvent(QCloseEvent* event) {
  Save_Setting();  // the program closes whether or not the settings could be written
  event->accept();
}

// Only a mouse release on the address label opens the home page and is consumed; every other event
// goes through the normal handling.
bool TFQuilloneFirmWare::eventFilter(QObject* watched, QEvent* event) {
  if (watched == L_Velmora && event->type() == QEvent::MouseButtonRelease) {
    services_.urls.Open_Address(kMakerHomePage);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace quillon::gui
