#pragma once

#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace quillon::xml {

// The first child element of `parent` whose name is exactly `name`; an empty handle when
// there is none (or when `parent` itself is empty).
pugi::xml_node firstChild(pugi::xml_node parent, std::string_view name);

// The own text of an element: its direct text and CDATA children joined in order. Comments
// and child elements are skipped, so "12<!-- note -->34" reads as "1234". A leading text the
// element holds itself (parsed with pugi::parse_embed_pcdata) comes first.
std::string elementText(pugi::xml_node element);

// The own text of the first child `name` of `parent`, or `fallback` when there is no such child.
std::string childText(pugi::xml_node parent, std::string_view name, std::string_view fallback = {});

// Appends a child element called `name` and returns it. Throws std::bad_alloc when pugixml
// could not add it (it then returns an empty handle, and every later append would be lost
// without a word), so that a writer never takes a partly built tree for a whole one.
pugi::xml_node appendElement(pugi::xml_node parent, const char* name);

// Appends a child element holding `text` and returns it; throws like appendElement.
pugi::xml_node appendTextElement(pugi::xml_node parent, const char* name, std::string_view text);

// The document as text, indented by two blanks, with the XML declaration when `declaration`.
// Throws std::bad_alloc when the text could not be written whole.
std::string toString(const pugi::xml_document& document, bool declaration = true);

}  // namespace quillon::xml
