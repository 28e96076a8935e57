/*
 * Decides whether a ParGen.xml can be read whole before the forgiving reader's defaults could be
 * written over it. A NUL character is reported first, then any parse failure with its place. An
 * empty result means the text is readable.
 */
#include "core/parameters/ParGenReadCheck.h"

#include <new>
#include <system_error>

#include <pugixml.hpp>

#include "core/files/AtomicFile.h"
#include "core/xml/ParsePosition.h"

namespace quillon {

std::string parGenTextError(std::string_view documentText) {
  if (std::string nul = xml::nulCharacterText(documentText); !nul.empty()) return nul;
  pugi::xml_document document;
  const pugi::xml_parse_result parsed =
      document.load_buffer(documentText.data(), documentText.size());
  if (!parsed) return xml::parseFailureText(documentText, parsed);
  return {};
}

std::string parGenFileError(const std::filesystem::path& path) {
  std::error_code ec;
  // No document, or something else in its place (a folder): nothing to lose by writing.
  if (!std::filesystem::is_regular_file(path, ec)) return {};
  std::string bytes;
  try {
    if (!readWholeFile(path, bytes)) return "cannot read " + path.string();
  } catch (const std::bad_alloc&) {
    return "out of memory while reading " + path.string();
  }
  return parGenTextError(bytes);
}

}  // namespace quillon
