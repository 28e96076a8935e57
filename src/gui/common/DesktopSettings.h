#pragma once

#include <filesystem>
#include <memory>

#include <QString>

class QSettings;

namespace quillon {
struct AppState;
}

namespace quillon::gui {

// The desktop's own settings: how the user left the windows (size, position, splitter, column
// widths), the recent projects, the catalogue folders. They live in "QuillonDesktop.ini" beside
// Quillon.xml (the program folder), so that Quillon.xml stays exactly as the program's settings
// document is; an INI file written by QSettings. Groups: "Windows/<objectName>" for a window,
// "Recent" for the projects opened last, "Catalogue" for the device catalogue.
inline constexpr const char* kDesktopSettingsFile = "QuillonDesktop.ini";

// The path of the desktop settings for the program folder `exeDir`; empty for an empty
// folder (the program folder is not known yet).
QString desktopSettingsPath(const std::filesystem::path& exeDir);
// The same for the program folder of `state` (AppState::Exe_Dir); tests point it at a
// temporary folder by starting the program there.
QString desktopSettingsPath(const AppState& state);

// The desktop settings of `state`'s program folder, opened for reading and writing; null when
// the program folder is not known. Changes are written when the object is destroyed.
std::unique_ptr<QSettings> openDesktopSettings(const AppState& state);

}  // namespace quillon::gui
