// The streamed document writer prints exactly what pugixml prints for the same tree.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "core/files/ByteSink.h"
#include "core/xml/XmlStreamWriter.h"

namespace quillon {
namespace {

// The reference output: an empty indent string with format_indent puts each element on its own
// line without leading blanks, and no declaration is written.
std::string pugixmlPrint(const pugi::xml_document& document) {
  std::ostringstream out;
  document.save(out, "", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  return out.str();
}

// Every text goes through both the pugixml tree and the streamed writer, so markup characters,
// blanks, control bytes, embedded NUL and every byte from 1 to 255 must come out identically.
TEST(XmlStreamWriterTest, PrintsLikePugixmlWithoutIndentation) {
  std::vector<std::string> texts = {"",
                                    "plain",
                                    " ",
                                    "  line start & <end>  ",
                                    "a\tb\nc\rd",
                                    "quotes \" and ' stay",
                                    "\xC3\xA9\xE2\x82\xAC utf-8",
                                    "]]> and &amp;",
                                    std::string("before\0after", 12),
                                    std::string("\0starts with NUL", 16)};
  std::string everyByte;
  for (int c = 1; c < 256; ++c)
    everyByte += static_cast<char>(c);
  texts.push_back(everyByte);

  pugi::xml_document document;
  pugi::xml_node root = document.append_child("Root");
  root.append_child("Empty_List");
  pugi::xml_node list = root.append_child("List");
  std::string streamed;
  StringSink sink(streamed);
  // Each open must be matched by a close in reverse order, and finish is called before the
  // streamed text is compared.
  xml::XmlStreamWriter out(sink);
  out.open("Root");
  out.open("Empty_List");
  out.close();
  out.open("List");
  for (const std::string& text : texts) {
    pugi::xml_node item = list.append_child("Item");
    pugi::xml_node value = item.append_child("Value_In");
    // set_value takes a C string, so the tree keeps only the text before a NUL; an empty text gets
    // no text child and prints as an empty element.
    if (!text.empty()) value.append_child(pugi::node_pcdata).set_value(text.c_str());
    out.open("Item");
    // The two name parts are joined, so this writes the element Value_In that the tree built
    // above.
    out.textElement("Value", "_In", text);
    out.close();
  }
  out.close();
  out.close();
  out.finish();
  EXPECT_EQ(streamed, pugixmlPrint(document));
}

// Fifty thousand elements make a long output that must arrive at the sink complete and in order
// after finish.
TEST(XmlStreamWriterTest, LargeOutputReachesTheSinkWhole) {
  std::string streamed;
  StringSink sink(streamed);
  xml::XmlStreamWriter out(sink);
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("Root");
  out.open("Root");
  for (int i = 0; i < 50000; ++i) {
    const std::string text = "value " + std::to_string(i);
    root.append_child("V").append_child(pugi::node_pcdata).set_value(text.c_str());
    out.textElement("V", text);
  }
  out.close();
  out.finish();
  EXPECT_EQ(streamed, pugixmlPrint(document));
}

}  // namespace
}  // namespace quillon
