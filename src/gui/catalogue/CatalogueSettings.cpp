/*
 * Reads and writes the catalogue folder list as a string list under one key of an INI file in the
 * program folder, and names the database file beside it. Each call opens its own QSettings on the
 * file, so nothing is cached between calls.
 */
#include "gui/catalogue/CatalogueSettings.h"

#include <QSettings>
#include <QString>
#include <QStringList>

#include "core/catalogue/Catalogue.h"

namespace quillon::gui {

namespace {

QString settingsPath(const std::filesystem::path& file) {
  return QString::fromStdString(file.string());
}

}  // namespace

std::vector<std::string> CatalogueSettings::folders() const {
  QSettings settings(settingsPath(settingsFile()), QSettings::IniFormat);
  // A missing key gives an empty list, so folders() is then empty.
  const QStringList list = settings.value(QStringLiteral("Catalogue/Folders")).toStringList();
  std::vector<std::string> out;
  for (const QString& folder : list)
    out.push_back(folder.toStdString());
  return out;
}

void CatalogueSettings::setFolders(const std::vector<std::string>& folders) const {
  QSettings settings(settingsPath(settingsFile()), QSettings::IniFormat);
  QStringList list;
  for (const std::string& folder : folders)
    list << QString::fromStdString(folder);
  settings.setValue(QStringLiteral("Catalogue/Folders"), list);
  // sync() writes the file at once instead of waiting for settings to go out of scope.
  settings.sync();
}

std::filesystem::path CatalogueSettings::databaseFile() const {
  return folder_ / kCatalogueFileName;
}

}  // namespace quillon::gui
