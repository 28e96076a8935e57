/*
 * Keeps the recent projects in the desktop settings as one string list under a single key.
 * Recording reads the stored list, lets rememberRecentProject put the name in front, and writes
 * the whole list back. When the desktop settings cannot be opened, loading gives an empty list and
 * recording does nothing.
 */
#include "gui/shell/RecentProjectsStore.h"

#include <QSettings>
#include <QStringList>

#include "core/shell/RecentProjects.h"
#include "gui/common/DesktopSettings.h"
#include "gui/common/QtText.h"

namespace quillon::gui {

namespace {

const QString kKey = QStringLiteral("Recent/projects");

}  // namespace

std::vector<std::string> loadRecentProjects(const AppState& state) {
  std::vector<std::string> names;
  const std::unique_ptr<QSettings> settings = openDesktopSettings(state);
  if (!settings) return names;
  // A key that was never written gives an empty list.
  for (const QString& name : settings->value(kKey).toStringList())
    names.push_back(toStd(name));
  return names;
}

void recordOpenedProject(const AppState& state, const std::string& name) {
  const std::unique_ptr<QSettings> settings = openDesktopSettings(state);
  if (!settings) return;
  QStringList stored;
  // The list is read from the settings again here rather than taken from a caller, so it is the
  // stored one that gets updated.
  for (const std::string& recent : rememberRecentProject(loadRecentProjects(state), name))
    stored.push_back(toQ(recent));
  settings->setValue(kKey, stored);
}

}  // namespace quillon::gui
