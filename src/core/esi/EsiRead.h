#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include <pugixml.hpp>

// The reading rules every ESI class follows when it fills itself from one element. Values are
// kept as the texts the file holds; nothing is converted while reading.
namespace quillon::esi_read {

// True when `nodeName` is exactly `name` (case-sensitive). Compared character by character up
// to the first difference, so neither text is read past its end; inlined for the literal.
template <std::size_t N>
inline bool is(const char* nodeName, const char (&name)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    if (nodeName[i] != name[i]) return false;
  }
  return true;
}
// The same for a name that is not a literal.
inline bool sameName(const char* nodeName, const char* name) {
  return std::strcmp(nodeName, name) == 0;
}

// Calls `visit(child, name)` for each element child of `element` in document order; comments
// and text have no name and are skipped.
template <typename Visit>
void forEachChild(pugi::xml_node element, Visit visit) {
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
    const char* name = child.name();
    if (name[0] != '\0') visit(child, name);
  }
}

// Calls `read(name, value)` for each attribute of `element`, so an element's attributes are
// read in one pass.
template <typename Read>
void forEachAttribute(pugi::xml_node element, Read read) {
  for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute())
    read(a.name(), a.value());
}

// The number of element children of `element` called `name`: the size to reserve for a list.
std::size_t countChildren(pugi::xml_node element, const char* name);

// Decodes each node of `nodes` into a new item of `list`, sized once beforehand. An item whose
// decode reports failure is dropped when `keepFailed` is false.
template <typename Item, typename Decode>
void decodeAll(const std::vector<pugi::xml_node>& nodes, std::vector<Item>& list, Decode decode,
               bool keepFailed) {
  list.reserve(list.size() + nodes.size());
  for (const pugi::xml_node node : nodes) {
    Item& item = list.emplace_back();
    if (!(item.*decode)(node) && !keepFailed) list.pop_back();
  }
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
