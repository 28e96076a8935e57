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
  if (first) field.clear();
}

void localised(pugi::xml_node child, std::string& field) {
  if (std::strcmp(child.attribute("LcId").value(), "1033") == 0) {
    text(child, field);
  } else if (field.empty()) {
    text(child, field);
  }
}

}  // namespace quillon::esi_read
