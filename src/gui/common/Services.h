#pragma once

#include "core/shell/Clock.h"
#include "core/shell/UrlOpener.h"
#include "core/shell/VersionCheck.h"
#include "core/update/IcmpEchoClient.h"
#include "core/update/ProgramLauncher.h"
#include "gui/common/BackgroundRunner.h"
#include "gui/common/ModalRunner.h"
#include "gui/common/Prompts.h"

namespace quillon::gui {

// The effects every window reaches through an interface, handed to each window when it is
// created: the real desktop in the program, scripted doubles in tests.
struct Services {
  Prompts& prompts;
  ModalRunner& modal;
  UrlOpener& urls;
  ProgramLauncher& launcher;
  const Clock& clock;
  IcmpEchoClient& echo;          // the update dialog's probe of the gateway
  VersionSource& versions;       // the update check's query of the maker's web server
  BackgroundRunner& background;  // long reads and writes off the window's thread
};

}  // namespace quillon::gui
