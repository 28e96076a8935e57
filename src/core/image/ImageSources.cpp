#include "core/image/ImageSources.h"

#include <new>
#include <system_error>

#include "core/ethercat/ConfigurationDocument.h"
#include "core/files/AtomicFile.h"
#include "core/parameters/ParGenReadCheck.h"
#include "core/xml/ParsePosition.h"
#include "core/xml/XmlText.h"

namespace quillon {
namespace {

void readParGen(const std::filesystem::path& file, ImageSources& sources) {
  std::error_code ec;
  // No document, or something else in its place: the initial values.
  if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return;
  const auto refuse = [&](std::string why) {
    sources.unreadableFile = file;
    sources.error = std::move(why);
  };
  sources.hasParGen = true;
  try {
    if (!readWholeFile(file, sources.parGenText)) {
      sources.parGenText.clear();
      return refuse("cannot read " + file.string());
    }
  } catch (const std::bad_alloc&) {
    sources.parGenText.clear();
    return refuse("out of memory while reading " + file.string());
  }
  if (std::string why = parGenTextError(sources.parGenText); !why.empty()) refuse(std::move(why));
}

// The reason EtherCAT_Master.xml cannot be read whole, or an empty text. The builders read
// the tree with pugixml's default options, so it is parsed with exactly those.
std::string readEtherCatMaster(const std::filesystem::path& file, ImageSources& sources) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  if (file.empty() || status.type() == std::filesystem::file_type::not_found) return {};
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return "cannot read " + file.string() + ": " + ec.message();
  if (size > kMaxConfigurationBytes) {
    return "the document is larger than " + std::to_string(kMaxConfigurationBytes) +
           " bytes (the limit of a project)";
  }
  std::string& bytes = sources.etherCatMasterBytes;
  try {
    if (!readWholeFile(file, bytes)) return "cannot read " + file.string();
    if (std::string nul = xml::nulCharacterText(bytes); !nul.empty()) return nul;
    // A field's text is kept in its element rather than in a node of its own: half the nodes.
    // Every reader of the tree takes texts through xml::elementText, which reads both forms.
    const pugi::xml_parse_result parsed = sources.etherCatMaster.load_buffer_inplace(
        bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_embed_pcdata);
    if (!parsed) {
      // The parse has overwritten its buffer: the failure is placed in a fresh copy.
      sources.etherCatMaster.reset();
      bytes.clear();
      bytes.shrink_to_fit();
      std::string again;
      if (!readWholeFile(file, again)) again.clear();
      return xml::parseFailureText(again, parsed);
    }
  } catch (const std::bad_alloc&) {
    sources.etherCatMaster.reset();
    return "out of memory while reading the configuration";
  }
  const pugi::xml_node root = xml::firstChild(sources.etherCatMaster, "EtherCAT_Master");
  if (!xml::firstChild(root, "EtherCAT_List_Devices")) {
    return root ? "EtherCAT_Master has no EtherCAT_List_Devices"
                : "the document is not an EtherCAT master configuration";
  }
  return {};
}

}  // namespace

void loadImageSources(const ProjectFiles& files, ImageSources& sources) {
  if (std::string why = readEtherCatMaster(files.EtherCAT_Master, sources); !why.empty()) {
    sources.unreadableFile = files.EtherCAT_Master;
    sources.error = std::move(why);
    return;
  }
  readParGen(files.ParGen, sources);
}

}  // namespace quillon
