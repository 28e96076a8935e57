// quillon-cli build-images and dump-image: the two device images of a project, built as
// "Update Device" builds them, and read back field by field as the gateway will see them.
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/Commands.h"
#include "cli/ProjectFolder.h"
#include "cli/ProjectLocking.h"
#include "core/files/AtomicFile.h"
#include "core/image/ImageBuilder.h"
#include "core/image/ImageReader.h"
#include "core/image/ImageSources.h"
#include "core/image/ImageValueCheck.h"
#include "core/shell/MessageList.h"

namespace quillon::cli {
namespace {

using json = nlohmann::ordered_json;

std::string dotted(const std::array<std::uint8_t, 4>& a) {
  return std::to_string(a[0]) + "." + std::to_string(a[1]) + "." + std::to_string(a[2]) + "." +
         std::to_string(a[3]);
}

// Fixed width, uppercase, with the lowest nibble written into the last position first. hex(0x2A,
// 4) fills positions 3..0 with A,2,0,0 and gives "0x002A". Digits beyond the width are dropped:
// hex(0x1FF, 2) gives "0xFF".
std::string hex(std::uint32_t value, int digits) {
  static const char* kDigits = "0123456789ABCDEF";
  std::string text(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4)
    text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
  return "0x" + text;
}

// One sync-manager configuration as JSON, in the same key order for both the process-data and the
// mailbox configuration.
json smJson(const TEtherCAT_Master_SM_Conf& sm) {
  return {{"start_address_in", sm.start_address_in},
          {"start_address_out", sm.start_address_out},
          {"min_size_in", sm.min_size_in},
          {"max_size_in", sm.max_size_in},
          {"min_size_out", sm.min_size_out},
          {"max_size_out", sm.max_size_out},
          {"def_size_in", sm.def_size_in},
          {"def_size_out", sm.def_size_out},
          {"control_byte_in", sm.control_byte_in},
          {"control_byte_out", sm.control_byte_out},
          {"enable_in", sm.enable_in},
          {"enable_out", sm.enable_out}};
}

// One object per process-data record, each carrying its entries as a nested array. An empty record
// list yields [] rather than null.
json processDataJson(const std::vector<TEtherCAT_Master_PD>& records) {
  json list = json::array();
  for (const TEtherCAT_Master_PD& pd : records) {
    json entries = json::array();
    for (const TEtherCAT_Master_Entry& e : pd.entry) {
      entries.push_back({{"index", e.index},
                         {"subindex", e.subindex},
                         {"type", e.type_},
                         {"bit_length", e.bit_length},
                         {"position", e.position},
                         {"bit_address", e.bit_address}});
    }
    list.push_back({{"fixed", pd.fixed},
                    {"is_slot", pd.is_slot},
                    {"mandatory", pd.mandatory},
                    {"alignment", pd.Alignment},
                    {"index", pd.index},
                    {"entry_address", pd.entry_Address},
                    {"entries", entries}});
  }
  return list;
}

// Builds the listing printed by dump-image. "bank1" is null when that image was absent, while
// "bank2" always holds a slaves array, possibly empty. "problems" is copied as it stands and
// decides the exit code.
json readBackJson(const ImageReadBack& back) {
  json out;
  if (back.bank1Present) {
    const GeneralParameterFields& f = back.bank1;
    out["bank1"] = {{"profinet_ip", dotted(f.profinet_ip)},
                    {"profinet_sm", dotted(f.profinet_sm)},
                    {"profinet_gat", dotted(f.profinet_gat)},
                    {"profinet_name_sta", f.profinet_name_sta},
                    {"profinet_port", f.profinet_port},
                    {"profinet_nb_in", f.profinet_nb_in},
                    {"profinet_nb_out", f.profinet_nb_out},
                    {"eth_conn_flags", f.eth_conn_flags},
                    {"device_name", f.device_name},
                    {"primary_dns", dotted(f.primary_dns)},
                    {"secondary_dns", dotted(f.secondary_dns)},
                    {"gen_flags", f.gen_flags},
                    {"bank2_address", f.bank2_address},
                    {"n_ethercat_slaves", f.n_ethercat_slaves},
                    {"sw_version", f.sw_version},
                    {"checksum", f.checksum},
                    {"checksum_computed", f.checksumComputed}};
  } else {
    // Null rather than omitted, so every listing has the same top-level keys.
    out["bank1"] = nullptr;
  }
  json slaves = json::array();
  for (const TEtherCAT_Master_Device& d : back.devices) {
    // "coe" starts as null and is filled only when the slave's CoE data have an EDS file.
    json slave = {{"vendor_id", d.vendor_id},
                  {"product_code", d.product_code},
                  {"revision_number", d.revision_number},
                  {"node_address", d.node_address},
                  {"pd_conf", smJson(d.pd_conf)},
                  {"mailbox_conf", smJson(d.mailbox_conf)},
                  {"process_data_in_address", d.ProcessDataInAdd},
                  {"process_data_out_address", d.ProcessDataOutAdd},
                  {"process_data_in", processDataJson(d.ProcessDataIn)},
                  {"process_data_out", processDataJson(d.ProcessDataOut)},
                  {"coe", nullptr}};
    const TEtherCAT_Master_CoE& c = d.CoE;
    if (c.EdsFileExists) {
      json objects = json::array();
      for (const TEtherCAT_Master_Object& o : c.ObjectList) {
        objects.push_back({{"index", o.index},
                           {"subindex", o.subindex},
                           {"access", o.access},
                           {"bit_size", o.bit_size},
                           {"bit_offset", o.bit_offset},
                           {"position_read", o.position_read},
                           {"position_write", o.position_write},
                           {"bit_address_read", o.bit_address_read},
                           {"bit_address_write", o.bit_address_write},
                           {"options_write", o.options_write},
                           {"time_read", o.time_read},
                           {"time_write", o.time_write}});
      }
      json commands = json::array();
      for (const TEtherCAT_Master_Init_Command& cmd : c.init_command) {
        // Each data byte becomes two hex digits without the "0x" prefix, concatenated: bytes 0x01,
        // 0xAB give "01AB"; no bytes give "".
        std::string data;
        for (std::uint8_t b : cmd.data)
          data += hex(b, 2).substr(2);
        commands.push_back({{"index", cmd.index},
                            {"subindex", cmd.subindex},
                            {"data_address", cmd.dataAddress},
                            {"data", data}});
      }
      slave["coe"] = {{"SdoInfo", c.SdoInfo},
                      {"PdoAssign", c.PdoAssign},
                      {"PdoConfig", c.PdoConfig},
                      {"PdoUpload", c.PdoUpload},
                      {"CompleteAccess", c.CompleteAccess},
                      {"SegmentedSdo", c.SegmentedSdo},
                      {"DiagHistory", c.DiagHistory},
                      {"SdoUploadWithMaxLength", c.SdoUploadWithMaxLength},
                      {"TimeDistribution", c.TimeDistribution},
                      {"eds_file", c.EdsFile},
                      {"eds_file_address", c.EdeFileAddress},
                      {"DS402Channels", c.DS402Channels},
                      {"object_list_address", c.ObjectListAddress},
                      {"objects", objects},
                      {"init_command_address", c.init_command_address},
                      {"init_commands", commands}};
    }
    slaves.push_back(slave);
  }
  out["bank2"] = {{"slaves", slaves}};
  out["problems"] = back.problems;
  return out;
}

// The plain-text listing: one line per field, nested by indentation.
void printText(const json& value, const std::string& indent, std::ostream& out) {
  if (value.is_object()) {
    for (const auto& [key, item] : value.items()) {
      if (item.is_structured()) {
        out << indent << key << ":\n";
        printText(item, indent + "  ", out);
      } else {
        out << indent << key << ": " << (item.is_string() ? item.get<std::string>() : item.dump())
            << "\n";
      }
    }
  } else if (value.is_array()) {
    std::size_t i = 0;
    for (const json& item : value) {
      if (item.is_structured()) {
        // Only structured items get an "[i]" header and advance i. In a mixed array, scalars print
        // as "- value" without consuming an index.
        out << indent << "[" << i++ << "]\n";
        printText(item, indent + "  ", out);
      } else {
        out << indent << "- " << (item.is_string() ? item.get<std::string>() : item.dump()) << "\n";
      }
    }
  }
}

}  // namespace

void addBuildImagesCommand(CLI::App& app, CommandAction& run) {
  auto project = std::make_shared<std::string>();
  CLI::App* cmd = app.add_subcommand(
      "build-images", "Build bin/bank1.bin and bin/bank2.bin of a project as Update Device does");
  cmd->add_option("PROJECT_DIR", *project, "Project folder")->required();
  cmd->callback([project, &run] {
    run = [project]() -> int {
      // Order: folder check, writer lock, read, value check, build, save. The lock lives in this
      // lambda and is released when it returns.
      if (!isProjectFolder(*project)) return kExitBadInput;
      ProjectLock lock;
      if (!lockProjectForWriting(*project, lock)) return kExitBadInput;
      const ProjectFiles files = Set_Files(*project);
      // A configuration that cannot be read whole is never built as if it were complete.
      // The documents are read and parsed once; the check and the builders share them.
      ImageSources sources;
      // Each document is read and parsed once. The value check and the builders below share this
      // one result.
      loadImageSources(files, sources);
      if (!sources.readable()) {
        std::cerr << "cannot read " << sources.unreadableFile.string() << ": " << sources.error
                  << "\n";
        return kExitBadInput;
      }
      const MessageList messages;
      // A value the image would cut to its field's width refuses the build.
      if (const std::optional<ImageValueFailure> failure = Check_Image_Values(sources)) {
        std::cout << messages[kMsgImageValueDoesNotFit] << failure->text() << "\n";
        return kExitCheckFailed;
      }
      const DeviceImages images = Build_Banks(sources);
      if (!images.ok()) {
        // The message for the builder's error is followed by the bank 2 size it reached.
        std::cout << messages[images.errorMessage] << images.bank2Size << "\n";
        return kExitCheckFailed;
      }
      std::string error;
      // Images are saved only after both the value check and the build succeeded.
      if (!Save_Banks(images, files, &error)) {
        std::cerr << messages[kMsgImageNotWritten] << error << "\n";
        return kExitBadInput;
      }
      // Zero slaves is not an error: a notice is printed and the build still exits ok.
      if (images.slaveCount == 0) std::cout << "0 slaves: the EtherCAT master image is empty\n";
      std::cout << "slaves: " << images.slaveCount << "\n"
                << "bank1.bin: " << images.bank1.size() << " bytes\n"
                << "bank2.bin: " << images.bank2.size() << " bytes\n";
      return kExitOk;
    };
  });
}

void addDumpImageCommand(CLI::App& app, CommandAction& run) {
  struct Options {
    std::string project;
    bool json = false;
  };
  auto options = std::make_shared<Options>();
  CLI::App* cmd = app.add_subcommand(
      "dump-image", "List every field of bin/bank1.bin and bin/bank2.bin and check their links");
  cmd->add_option("PROJECT_DIR", options->project, "Project folder")->required();
  cmd->add_flag("--json", options->json, "Print JSON");
  cmd->callback([options, &run] {
    run = [options]() -> int {
      if (!isProjectFolder(options->project)) return kExitBadInput;
      const ProjectFiles files = Set_Files(options->project);
      // No image is larger than the device bank: a larger file is refused, not read.
      for (const std::filesystem::path& image : {files.Bank1, files.Bank2}) {
        std::error_code sizeError;
        const std::uintmax_t size = std::filesystem::file_size(image, sizeError);
        if (!sizeError && size > kBank2MaxSize) {
          std::cerr << image.string() << " has " << size << " bytes, more than an image can have ("
                    << kBank2MaxSize << ")\n";
          return kExitBadInput;
        }
      }
      std::string bank1, bank2;
      const bool hasBank1 = readWholeFile(files.Bank1, bank1);
      const bool hasBank2 = readWholeFile(files.Bank2, bank2);
      // Only when both images are missing is this an error. A single missing bank is read back as
      // empty bytes.
      if (!hasBank1 && !hasBank2) {
        std::cerr << "no device images in " << (files.Bank1.parent_path()).string() << "\n";
        return kExitBadInput;
      }
      const ImageReadBack back =
          readDeviceImages(Bytes(bank1.begin(), bank1.end()), Bytes(bank2.begin(), bank2.end()));
      const json listing = readBackJson(back);
      if (options->json) {
        std::cout << listing.dump(2) << "\n";
      } else {
        printText(listing, "", std::cout);
        // The "consistent" line appears only in text mode. The exit code below depends on problems
        // in both modes.
        if (back.problems.empty()) std::cout << "every address is consistent\n";
      }
      return back.problems.empty() ? kExitOk : kExitCheckFailed;
    };
  });
}

}  // namespace quillon::cli
