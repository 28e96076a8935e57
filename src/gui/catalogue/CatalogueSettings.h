#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quillon::gui {

// The catalogue's part of the desktop settings: the user's catalogue folders, kept in
// "QuillonDesktop.ini" (group "Catalogue", key "Folders") in the program folder, beside
// Quillon.xml and the catalogue database.
class CatalogueSettings {
 public:
  static constexpr const char* kFileName = "QuillonDesktop.ini";

  // `programFolder`: the folder of the program (AppState Exe_Dir); tests pass a temporary one.
  explicit CatalogueSettings(std::filesystem::path programFolder)
      : folder_(std::move(programFolder)) {}

  std::vector<std::string> folders() const;
  void setFolders(const std::vector<std::string>& folders) const;

  std::filesystem::path settingsFile() const { return folder_ / kFileName; }
  std::filesystem::path databaseFile() const;

 private:
  std::filesystem::path folder_;
};

}  // namespace quillon::gui
