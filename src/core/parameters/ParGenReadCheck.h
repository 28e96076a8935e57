#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quillon {

// Message indexes of a ParGen.xml that cannot be read whole.
inline constexpr int kMsgParGenReadOnly = 30;  // followed by the reason
inline constexpr int kMsgParGenNotSaved = 31;

// Why the text of a ParGen.xml cannot be read whole ("line L, column C: " and the parse
// failure, or the place of a NUL character), or an empty text when it can. The reader is
// forgiving and would give defaults for such a document; writing those back would lose it.
std::string parGenTextError(std::string_view documentText);

// The same for the document at `path`; a document that does not exist (a new project has
// none yet) or is not a file is no error, one that cannot be opened is.
std::string parGenFileError(const std::filesystem::path& path);

}  // namespace quillon
