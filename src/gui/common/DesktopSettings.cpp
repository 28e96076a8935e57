/*
 * Locates and opens the desktop INI file beside the program, and gives callers no settings object
 * when the program folder is unknown.
 */
#include "gui/common/DesktopSettings.h"

#include <QSettings>

#include "core/shell/AppState.h"
#include "gui/common/QtText.h"

namespace quillon::gui {

QString desktopSettingsPath(const std::filesystem::path& exeDir) {
  if (exeDir.empty()) return {};
  return toQ(exeDir / kDesktopSettingsFile);
}

QString desktopSettingsPath(const AppState& state) {
  return desktopSettingsPath(state.Exe_Dir);
}

std::unique_ptr<QSettings> openDesktopSettings(const AppState& state) {
  const QString path = desktopSettingsPath(state);
  // Callers must check for null: without a program folder no file is opened.
  if (path.isEmpty()) return nullptr;
  return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

}  // namespace quillon::gui
