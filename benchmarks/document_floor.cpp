// The floor of every command that reads and writes EtherCAT_Master.xml: what the XML library
// alone needs to parse the document and the ESI files it names, and to write the document
// back (to a temporary file, renamed over it). Usage: document_floor PROJECT_DIR
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include <pugixml.hpp>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: document_floor PROJECT_DIR\n");
    return 2;
  }
  const std::filesystem::path project = argv[1];
  const std::filesystem::path document = project / "EtherCAT_Master.xml";
  pugi::xml_document master;
  if (!master.load_file(document.c_str())) return 1;
  std::set<std::string> names;
  for (pugi::xml_node device :
       master.child("EtherCAT_Master").child("EtherCAT_List_Devices").children())
    names.insert(device.child_value("ESI_FileName"));
  std::size_t parsed = 0;
  for (const std::string& name : names) {
    pugi::xml_document esi;
    if (esi.load_file((project / "ESI_Files" / name).c_str())) ++parsed;
  }
  const std::filesystem::path tmp = document.string() + ".floor";
  if (!master.save_file(tmp.c_str(), "", pugi::format_indent | pugi::format_no_declaration))
    return 1;
  std::filesystem::rename(tmp, document);
  std::printf("ESI files parsed: %zu\n", parsed);
  return 0;
}
