/*
 * Helpers over pugixml that find children by name, collect an element's text, append elements with
 * text and print a document to a string. pugixml reports a failed allocation through a null node
 * or a false result; these helpers turn that into std::bad_alloc.
 */
#include "core/xml/XmlText.h"

#include <new>
#include <sstream>

namespace quillon::xml {

pugi::xml_node firstChild(pugi::xml_node parent, std::string_view name) {
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
    // Only element nodes are compared; the first match is returned, and an empty node when there
    // is none.
    if (child.type() == pugi::node_element && name == child.name()) return child;
  }
  return {};
}

std::string elementText(pugi::xml_node element) {
  // Parsed with pugi::parse_embed_pcdata, the leading text is the element's own value.
  std::string text = element.type() == pugi::node_element ? element.value() : "";
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      text += child.value();
    }
  }
  return text;
}

std::string childText(pugi::xml_node parent, std::string_view name, std::string_view fallback) {
  const pugi::xml_node child = firstChild(parent, name);
  return child ? elementText(child) : std::string(fallback);
}

pugi::xml_node appendElement(pugi::xml_node parent, const char* name) {
  pugi::xml_node element = parent.append_child(name);
  if (!element) throw std::bad_alloc();
  return element;
}

pugi::xml_node appendTextElement(pugi::xml_node parent, const char* name, std::string_view text) {
  pugi::xml_node element = appendElement(parent, name);
  if (!text.empty()) {
    pugi::xml_node value = element.append_child(pugi::node_pcdata);
    // The copy to std::string gives set_value a NUL-terminated text, since a string_view need not
    // have one; an embedded NUL cuts the value there.
    if (!value || !value.set_value(std::string(text).c_str())) throw std::bad_alloc();
  }
  return element;
}

std::string toString(const pugi::xml_document& document, bool declaration) {
  std::ostringstream out;
  unsigned flags = pugi::format_indent;
  if (!declaration) flags |= pugi::format_no_declaration;
  document.save(out, "  ", flags, pugi::encoding_utf8);
  // A failed stream is reported as bad_alloc, like the other failures here.
  if (!out) throw std::bad_alloc();
  return out.str();
}

}  // namespace quillon::xml
