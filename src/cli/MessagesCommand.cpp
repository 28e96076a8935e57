// quillon-cli messages: the message list of a language as a ready language-file template.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "cli/Commands.h"
#include "core/files/AtomicFile.h"
#include "core/shell/LanguageFile.h"
#include "core/shell/MessageList.h"

namespace quillon::cli {

// Without --language-dir, the template is made from the list as MessageList holds it, without
// loading any language file; --language then has no effect.
void addMessagesCommand(CLI::App& app, CommandAction& run) {
  struct Options {
    std::string languageDir;
    std::string language = "English";
    std::string output;
  };
  auto options = std::make_shared<Options>();
  CLI::App* cmd = app.add_subcommand(
      "messages",
      "Print the message list as a language-file template (STR<index> = \xC2\xB6<text>\xC2\xB6)");
  cmd->add_option("--language-dir", options->languageDir, "Folder of the language files");
  cmd->add_option("--language", options->language, "Language name (file name without .lng)");
  cmd->add_option("--output", options->output,
                  "Write the template to this file (UTF-8 with a byte-order mark)");
  cmd->callback([options, &run] {
    run = [options]() -> int {
      MessageList list;
      if (!options->languageDir.empty()) {
        if (!std::filesystem::is_directory(options->languageDir)) {
          std::cerr << "messages: not a folder: " << options->languageDir << "\n";
          return kExitBadInput;
        }
        loadLanguage(list, options->languageDir, options->language);
      }
      const std::string text = languageFileTemplate(list);
      if (options->output.empty()) {
        std::cout << text;
        // Checks the stream after writing, so a failed write to standard output exits
        // kExitBadInput.
        return std::cout ? kExitOk : kExitBadInput;
      }
      std::string error;
      // The UTF-8 byte-order mark is added only for file output, not to standard output.
      if (!writeFileAtomically(options->output, "\xEF\xBB\xBF" + text, &error)) {
        std::cerr << "messages: cannot write " << options->output << ": " << error << "\n";
        return kExitBadInput;
      }
      return kExitOk;
    };
  });
}

}  // namespace quillon::cli
