#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace quillon {

// An ESI or module description file loaded into a DOM, read in the encoding its maker wrote:
// a byte-order mark (UTF-8, UTF-16, UTF-32) decides first; otherwise the encoding the XML
// declaration names. ISO-8859-1 and Windows-1252 files are converted to UTF-8 here (as
// Windows-1252, the superset such files are written in); a file declared UTF-8, or declaring
// nothing, whose bytes are not valid UTF-8 is read as Windows-1252 as well, since that is what
// such files hold in practice. Comments are kept as nodes so readers can skip them; CDATA
// sections are text. The DOM refers to the bytes it was parsed from, which the object keeps.
class EsiXmlDocument {
 public:
  // Files above this size are refused rather than parsed.
  static constexpr std::uintmax_t kMaxFileSize = 256u * 1024u * 1024u;

  // Loads the file; true when it was read and parsed without error. After a failure the
  // document is empty.
  bool load(const std::filesystem::path& file);
  // The same for bytes already in memory.
  bool loadBytes(std::string bytes);

  const pugi::xml_document& document() const { return doc_; }
  // Why the last load failed: for a parse failure "line L, column C: " and pugixml's
  // description. Empty after a successful load.
  const std::string& error() const { return error_; }
  // The first top-level element called exactly `name`; empty when there is none.
  pugi::xml_node topElement(const char* name) const;

 private:
  void reset();
  bool parse(char* data, std::size_t size, pugi::xml_encoding encoding);
  static bool needsConversion(std::string_view bytes);
  static pugi::xml_encoding encodingOf(std::string_view bytes);

  // The bytes the DOM was parsed from: the file as read, or converted text.
  std::unique_ptr<char[]> raw_;
  std::string text_;
  std::string error_;
  pugi::xml_document doc_;
};

// The encoding named by the XML declaration at the start of `bytes` ("ISO-8859-1", ...),
// or an empty text when there is no declaration or it names none.
std::string declaredXmlEncoding(std::string_view bytes);

// True when `bytes` is well-formed UTF-8.
bool isValidUtf8(std::string_view bytes);

}  // namespace quillon
