/*
 * Saves the GSDML file for the open project, writing it with Write_GSDML_File from the project's
 * ParGen file. The save dialog only supplies a folder, and the file always keeps the name passed
 * in. An existing file is replaced only after a Yes, and a failed write shows an error box with
 * the path and the reason.
 */
#include "gui/profinet/ProfinetXml.h"

#include <system_error>

#include "core/profinet/GsdmlDocument.h"
#include "core/shell/AppState.h"
#include "gui/common/Prompts.h"
#include "gui/common/QtText.h"

namespace quillon::gui {
namespace {

// Asked before replacing a file that is already there; any answer but Yes stops the save.
constexpr int kMsgOverwrite = 4808;
// Shown when the file cannot be written, followed by the path and the reason.
constexpr int kMsgWriteFailed = 4810;

}  // namespace

bool Save_GSDML_File(QWidget* parent, const AppState& state, Prompts& prompts,
                     const std::string& name, std::filesystem::path* written) {
  const QString chosen = prompts.saveFile(parent, QString(), toQ(state.Project_Path), toQ(name),
                                          QStringLiteral("PROFINET XML (*.xml)|") + toQ(name));
  if (chosen.isEmpty()) return false;
  // Only the folder of the chosen path is kept: choosing C:/out/other.xml with name N.xml writes
  // C:/out/N.xml.
  const std::filesystem::path target = toPath(chosen).parent_path() / name;
  std::error_code ec;
  // exists() with an error code returns false when it fails, so a failed check asks no question
  // and goes on to the write.
  if (std::filesystem::exists(target, ec) &&
      prompts.confirmYesNo(parent, toQ(state.msg(kMsgOverwrite))) != Prompts::Answer::Yes) {
    return false;
  }
  std::string error;
  if (!Write_GSDML_File(target, state.files.ParGen, &error)) {
    prompts.error(parent, toQ(state.msg(kMsgWriteFailed)) + toQ(target) + " (" + toQ(error) + ")");
    return false;
  }
  if (written) *written = target;
  return true;
}

}  // namespace quillon::gui
