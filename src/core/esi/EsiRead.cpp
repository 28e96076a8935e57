/*
 * Holds the out-of-line reading helpers: gathering an element's own text, counting its children of
 * one name, and choosing among localised occurrences by their LcId.
 */
#include "core/esi/EsiRead.h"

namespace quillon::esi_read {

void text(pugi::xml_node element, std::string& field) {
  bool first = true;
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
    const pugi::xml_node_type type = child.type();
    if (type != pugi::node_pcdata && type != pugi::node_cdata) continue;
    if (first) {
      field = child.value();
      first = false;
    } else {
      field += child.value();
    }
  }
  // When no text piece is found, the field is emptied, so an empty element overrides an earlier
  // value or default.
  if (first) field.clear();
}

std::size_t countChildren(pugi::xml_node element, const char* name) {
  std::size_t count = 0;
  forEachChild(element, [&count, name](pugi::xml_node, const char* n) {
    if (sameName(n, name)) ++count;
  });
  return count;
}

namespace {

bool isEnglish(pugi::xml_node child) {
  for (pugi::xml_attribute a = child.first_attribute(); a; a = a.next_attribute()) {
    // Only the first LcId attribute decides; a child without one counts as not English.
    if (is(a.name(), "LcId")) return is(a.value(), "1033");
  }
  return false;
}

}  // namespace

void localised(pugi::xml_node child, std::string& field) {
  if (isEnglish(child)) {
    text(child, field);
  } else if (field.empty()) {
    text(child, field);
  }
}

}  // namespace quillon::esi_read
