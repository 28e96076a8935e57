#pragma once

#include <filesystem>
#include <string>

class QWidget;

namespace quillon {
struct AppState;
}

namespace quillon::gui {

class Prompts;

// Step 4, second part: asks for the folder of the GSDML file `name` with a save dialog that
// starts in the project folder, then writes the file for the project's ParGen.xml there.
// Only the folder of the file chosen in the save dialog counts: the file is always written
// under `name`. An existing file is replaced only after the user confirms it. Cancelling,
// answering No, or a failed write (reported) leaves the file system as it was. True when the
// file was written; then `written` (if given) holds its path.
bool Save_GSDML_File(QWidget* parent, const AppState& state, Prompts& prompts,
                     const std::string& name, std::filesystem::path* written = nullptr);

}  // namespace quillon::gui
