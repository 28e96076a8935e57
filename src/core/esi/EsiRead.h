#pragma once

#include <cstring>
#include <string>

#include <pugixml.hpp>

// The reading rules every ESI class follows when it fills itself from one element. Values are
// kept as the texts the file holds; nothing is converted while reading.
namespace quillon::esi_read {

// True when `node` is the element called exactly `name` (case-sensitive).
inline bool is(const char* nodeName, const char* name) {
  return std::strcmp(nodeName, name) == 0;
}

// The attribute `name` of `element`, when present, replaces `field`; an absent attribute leaves
// the field as it was.
inline void attribute(pugi::xml_node element, const char* name, std::string& field) {
  if (const pugi::xml_attribute a = element.attribute(name)) field = a.value();
}

// The element's own text: its text and CDATA pieces in order, comments and child elements
// left out, so "3000<!-- note -->" reads as "3000".
void text(pugi::xml_node element, std::string& field);

inline std::string text(pugi::xml_node element) {
  std::string value;
  text(element, value);
  return value;
}

// A localised child (Name, Comment, URL, DisplayName, Text): the English occurrence (LcId
// exactly "1033") replaces what the field holds; any occurrence fills a field that is still
// empty. So the first occurrence fills it and the last English one wins.
void localised(pugi::xml_node child, std::string& field);

}  // namespace quillon::esi_read
