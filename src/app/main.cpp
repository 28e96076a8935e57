// The configurator: creates every window once, in its fixed order, and runs the event loop
// until the main window closes.
#include <filesystem>

#include <QApplication>

#include "core/shell/AppState.h"
#include "core/shell/VersionCheck.h"
#include "core/update/IcmpEchoClient.h"
#include "gui/common/BackgroundRunner.h"
#include "gui/common/DesktopUrlOpener.h"
#include "gui/common/ModalRunner.h"
#include "gui/common/Prompts.h"
#include "gui/common/QtText.h"
#include "gui/common/Services.h"
#include "gui/shell/TFQuilloneFirmWare.h"
#include "gui/shell/Windows.h"
#include "gui/update/HttpVersionSource.h"

// Every service is a local of main declared before windows, so each outlives the windows and the
// event loop that use it, since locals are destroyed in reverse order.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillon SWX9T40"));

  quillon::AppState state;
  quillon::gui::QtPrompts prompts;
  quillon::gui::ExecModalRunner modal;
  quillon::gui::DesktopUrlOpener urls;
  quillon::PosixProgramLauncher launcher;
  quillon::SystemClock clock;
  quillon::SocketIcmpEchoClient echo;
  // The query URL and the user agent come from state's SW_Code and SW_Version, so state has to be
  // constructed before this line.
  quillon::gui::HttpVersionSource versions(
      QUrl(quillon::gui::toQ(quillon::versionQueryUrl(state.SW_Code))),
      quillon::versionQueryUserAgent(state.SW_Version));
  quillon::gui::ThreadedBackgroundRunner background;
  quillon::gui::Services services{prompts, modal, urls,     launcher,
                                  clock,   echo,  versions, background};

  // The executable's folder is read through QCoreApplication, which needs the QApplication above
  // to exist already.
  const std::filesystem::path exeDir = quillon::gui::toPath(QCoreApplication::applicationDirPath());
  quillon::gui::Windows windows(state, services, exeDir);
  windows.main->show();
  // Blocks until the event loop quits; its return value becomes the process exit code.
  return QApplication::exec();
}
