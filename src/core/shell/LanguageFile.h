#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/shell/MessageList.h"

namespace quillon {

// Language files are text files of lines; a line "STR<index> = <text>" replaces one entry of
// the message list, every other line is ignored. In the text, "/#/" starts a comment, blanks
// at both ends are dropped, a leading "¶" is removed (to keep leading blanks) and the text
// stops before the next "¶" (to keep trailing blanks): "STR317 = ¶ to ¶" sets " to ".

// Applies one line of a language file to `list`. Lines that are not an entry, name an index
// outside the list or carry no text are ignored.
void applyLanguageLine(MessageList& list, std::string_view line);

// Applies every line of the language file `file` to `list`, in order (later lines win).
// The file is decoded with decodeTextFile. Returns false when it cannot be read; `list` is
// then unchanged.
bool readLanguageFile(MessageList& list, const std::filesystem::path& file);

// Rebuilds `list` for the language `languageName`: the built-in English texts, then the file
// `languageName`.lng in `languageDir` when it exists. When it does not (or the name is empty
// or would lead outside `languageDir`), "English.lng" is applied when it exists and the
// language becomes English. Returns the name of the language now in use.
std::string loadLanguage(MessageList& list, const std::filesystem::path& languageDir,
                         std::string_view languageName);

// A language file for translators: for every index whose text is not empty, in order, the line
// "STR<index> = ¶<text>¶", each ended by CR LF, in UTF-8 without a byte-order mark.
// Written with a UTF-8 byte-order mark and read back, it gives the same texts, except for a
// text that holds "¶" or "/#/" or a line break (the line syntax cannot carry them), and for an
// entry left empty, which is not written and so reads back as its English text.
std::string languageFileTemplate(const MessageList& list);

}  // namespace quillon
