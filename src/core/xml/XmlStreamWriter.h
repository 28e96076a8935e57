#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/files/ByteSink.h"

namespace quillon::xml {

// Writes an XML document element by element straight to a sink, without building a tree:
// one element per line, without indentation and without declaration. The bytes are those
// pugixml prints for the same tree with an empty indentation: an element without content is
// "<Name />" (one holding a text that starts with NUL is "<Name></Name>"), text escapes '&', '<',
// '>' and control characters other than tab, line feed and carriage return ("&#NN;"), and a text
// ends at a NUL character.
//
//   XmlStreamWriter out(sink);
//   out.open("List");
//   out.textElement("Name", "x");
//   out.close();
//   out.finish();
//
// A failing sink throws out of the call that fills the buffer; finish() must be called for
// the last bytes to reach the sink.
class XmlStreamWriter {
 public:
  explicit XmlStreamWriter(ByteSink& sink);
  XmlStreamWriter(const XmlStreamWriter&) = delete;
  XmlStreamWriter& operator=(const XmlStreamWriter&) = delete;

  // Starts an element; its content follows until the matching close().
  void open(std::string_view name);
  void close();
  // An element holding `text`, its name `name` followed by `suffix`.
  void textElement(std::string_view name, std::string_view text);
  void textElement(std::string_view name, std::string_view suffix, std::string_view text);
  // Bytes that are already a whole line of markup (or several), written as they are.
  void raw(std::string_view bytes);
  // Writes the rest of the buffer to the sink.
  void finish();

 private:
  void startPending();
  void put(std::string_view bytes);
  void putEscaped(std::string_view text);
  void spill();

  ByteSink& sink_;
  std::string buffer_;
  std::vector<std::string> open_;  // names of the open elements, innermost last
  bool pending_ = false;           // the innermost open element's start tag is not written yet
};

}  // namespace quillon::xml
