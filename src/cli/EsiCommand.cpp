// quillon-cli esi: decodes an ESI file and prints the slave model of one device (or of every
// device) as the configurator derives it: slots, process data, insert catalogues, CoE objects
// and init commands.
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/Commands.h"
#include "core/esi/EsiFile.h"
#include "core/esi/EsiXmlDocument.h"
#include "core/text/IntegerText.h"

namespace quillon::cli {
namespace {

using json = nlohmann::ordered_json;

// The part of the report that describes the decoded file.
json decodedPart(const TESI_File& slave, bool decoded) {
  // Built from the model whatever DecodeESI returned, so a file that failed to decode still
  // reports its name and what was read; a missing EtherCATInfo gives empty lists, an empty vendor
  // and moduleCount 0.
  json report;
  report["decoded"] = decoded;
  report["esiFileName"] = slave.ESIFileName;
  const TEtherCATInfo* info = slave.EtherCATInfo.get();
  report["infoReferences"] = info ? info->InfoRef_SL : std::vector<std::string>();
  const std::string vendor = info && info->Vendor ? info->Vendor->Name : std::string();
  report["vendorName"] = vendor;
  json devices = json::array();
  // Every device is given the same vendor name, the one read once from the file's Vendor.
  if (info && info->Descriptions) {
    for (const TDevice& device : info->Descriptions->Devices) {
      devices.push_back({{"name", device.Name},
                         {"productCode", device.DeviceType.ProductCode},
                         {"revisionNo", device.DeviceType.RevisionNo},
                         {"vendorName", vendor}});
    }
  }
  report["devices"] = std::move(devices);
  report["moduleCount"] = info ? info->Modules().size() : 0;
  return report;
}

// Each process data object becomes one JSON object with its entries nested, in list order;
// ordered_json also keeps the keys in insertion order.
json processData(const std::vector<TPD_Def>& list) {
  json objects = json::array();
  for (const TPD_Def& def : list) {
    json entries = json::array();
    for (const TPD_Entry_Def& e : def.Entry_List) {
      entries.push_back({{"origIndex", e.OrigIndex},
                         {"index", e.Index},
                         {"subIndex", e.SubIndex},
                         {"name", e.Name},
                         {"datatype", e.Datatype},
                         {"bitLen", e.Bit_Len}});
    }
    objects.push_back({{"isSlot", def.Is_Slot},
                       {"slotNo", def.Slot_No},
                       {"slotInstanceNo", def.Slot_InstanceNo},
                       {"fixed", def.Fixed},
                       {"mandatory", def.Mandatory},
                       {"origIndex", def.OrigIndex},
                       {"index", def.Index},
                       {"name", def.Name},
                       {"entries", std::move(entries)}});
  }
  return objects;
}

json catalogue(const TPDOMapVarList& list) {
  json items = json::array();
  for (const TPDOMapVar& v : list) {
    items.push_back({{"name", v.Name},
                     {"index", v.Index_},
                     {"subIndex", v.SubIndex},
                     {"dataType", v.DataType},
                     {"bitSize", v.BitSize}});
  }
  return items;
}

// Only the select flag of each PDO is kept, in list order, so position i of the array matches PDO
// i of the model.
json mapped(const std::vector<TPdoMapState>& states) {
  json flags = json::array();
  for (const TPdoMapState& state : states)
    flags.push_back(state.PDO_Map_Select);
  return flags;
}

// Adds what the preparation of the chosen device derived.
void addPreparedPart(json& report, const TESI_File& slave) {
  // These fields hold what PrepareDevice derived, which deviceReport runs on its copy before
  // calling this.
  report["deviceIndex"] = slave.DeviceIndex;
  report["slotPdoIncrement"] = slave.SlotPdoIncrement;
  report["slotIndexIncrement"] = slave.SlotIndexIncrement;
  json slots = json::array();
  for (const TSlot_Def& slot : slave.Slots_List) {
    json instances = json::array();
    for (const TModuleForSlot& m : slot.Select_Module) {
      instances.push_back({{"moduleIdent", m.ModuleIdent},
                           {"moduleClass", m.ModuleClass},
                           {"name", m.Name},
                           {"moduleName", m.ModuleName}});
    }
    // byIdent holds the slot's ModuleIdent flag; printText shows it as "by ident" or "by class".
    slots.push_back({{"minInstances", slot.MinInstances},
                     {"maxInstances", slot.MaxInstances},
                     {"slotPdoIncrement", slot.SlotPdoIncrement},
                     {"slotIndexIncrement", slot.SlotIndexIncrement},
                     {"byIdent", slot.ModuleIdent},
                     {"instances", std::move(instances)}});
  }
  report["slots"] = std::move(slots);
  report["pdIn"] = processData(slave.PD_In_List);
  report["pdOut"] = processData(slave.PD_Out_List);
  report["pdInSlot"] = processData(slave.PD_In_Slot_List);
  report["pdOutSlot"] = processData(slave.PD_Out_Slot_List);
  report["txPdoMapped"] = mapped(slave.TxPdo_Map);
  report["rxPdoMapped"] = mapped(slave.RxPdo_Map);
  report["catalogIn"] = catalogue(slave.List_In_Elemnts_PDO);
  report["catalogOut"] = catalogue(slave.List_Out_Elemnts_PDO);
  json coe = json::array();
  for (const TCOE_Object& o : slave.COE_Objects_List) {
    coe.push_back({{"index", o.Index_},
                   {"subIndex", o.SubIndex},
                   {"name", o.Name},
                   {"type", o.Type_},
                   {"bitLength", o.BitLength},
                   {"bitOffset", o.BitOffset},
                   {"access", o.Access}});
  }
  report["coeObjects"] = std::move(coe);
  json init = json::array();
  for (const TInitCmdDef& cmd : slave.Init_Command_List)
    init.push_back({{"index", cmd.Index_}, {"subIndex", cmd.SubIndex}, {"data", cmd.Data}});
  report["initCommands"] = std::move(init);
  // Device() can yield null, and then hasCoE is false; coeAttributes is written as null rather
  // than left out, so every prepared report has the same keys.
  const TDevice* device = slave.Device();
  const bool hasCoE = device && device->Mailbox.CoE.has_value();
  report["hasCoE"] = hasCoE;
  if (hasCoE) {
    const TCoE& c = *device->Mailbox.CoE;
    report["coeAttributes"] = {{"SdoInfo", c.SdoInfo},
                               {"PdoAssign", c.PdoAssign},
                               {"PdoConfig", c.PdoConfig},
                               {"PdoUpload", c.PdoUpload},
                               {"CompleteAccess", c.CompleteAccess},
                               {"EdsFile", c.EdsFile},
                               {"DS402Channels", c.DS402Channels},
                               {"SegmentedSdo", c.SegmentedSdo},
                               {"DiagHistory", c.DiagHistory},
                               {"SdoUploadWithMaxLength", c.SdoUploadWithMaxLength},
                               {"TimeDistribution", c.TimeDistribution}};
  } else {
    report["coeAttributes"] = nullptr;
  }
}

// The report of device `index` of a decoded file, prepared on its own copy of the model.
json deviceReport(const TESI_File& decoded, bool ok, int index) {
  // When decoding failed, only the file part is returned, without deviceIndex, which is what tells
  // printText to stop after the file summary.
  json report = decodedPart(decoded, ok);
  if (!ok) return report;
  // An out-of-range index is reported inside the report under error rather than as a failed exit:
  // --device 5 on a file with 2 devices prints the file part and the error, and the command still
  // returns kExitOk.
  if (index < 0 || index >= decoded.DeviceCount()) {
    report["error"] = "device index out of range";
    return report;
  }
  // Prepared on a copy so decoded stays as DecodeESI left it; with --device all, the same decoded
  // model is copied and prepared once per device.
  TESI_File slave = decoded;
  slave.DeviceIndex = index;
  slave.PrepareDevice();
  addPreparedPart(report, slave);
  return report;
}

// ---- plain text ----

std::string shown(const std::string& text) {
  // A dash for empty text keeps the space-separated columns readable.
  return text.empty() ? "-" : text;
}

// Reads the report by key with get<std::string>, get<int> and so on, so each key's type must match
// what decodedPart and addPreparedPart stored, or nlohmann throws.
void printText(std::ostream& out, const json& report) {
  out << "ESI file: " << report["esiFileName"].get<std::string>() << "\n";
  out << "Decoded: " << (report["decoded"].get<bool>() ? "yes" : "no") << "\n";
  out << "Vendor: " << shown(report["vendorName"].get<std::string>()) << "\n";
  for (const json& ref : report["infoReferences"])
    out << "Info reference: " << ref.get<std::string>() << "\n";
  out << "Devices: " << report["devices"].size() << "\n";
  int n = 0;
  for (const json& d : report["devices"]) {
    out << "  [" << n++ << "] " << shown(d["name"].get<std::string>()) << "  product code "
        << shown(d["productCode"].get<std::string>()) << "  revision "
        << shown(d["revisionNo"].get<std::string>()) << "\n";
  }
  out << "Modules: " << report["moduleCount"].get<std::size_t>() << "\n";
  // Set by deviceReport for an out-of-range index; the device details are skipped.
  if (report.contains("error")) {
    out << "Error: " << report["error"].get<std::string>() << "\n";
    return;
  }
  // No deviceIndex means a report of the file alone: decoding failed, or --device all met a file
  // without devices.
  if (!report.contains("deviceIndex")) return;
  const int index = report["deviceIndex"].get<int>();
  out << "\nDevice " << index << ": "
      << shown(report["devices"][static_cast<std::size_t>(index)]["name"].get<std::string>())
      << "\n";
  out << "Slot increments: PDO " << report["slotPdoIncrement"].get<int>() << ", index "
      << report["slotIndexIncrement"].get<int>() << "\n";
  int s = 0;
  for (const json& slot : report["slots"]) {
    out << "Slot " << s++ << ": instances " << slot["minInstances"].get<int>() << ".."
        << slot["maxInstances"].get<int>()
        << (slot["byIdent"].get<bool>() ? ", by ident" : ", by class") << "\n";
    for (const json& m : slot["instances"]) {
      out << "  " << shown(m["moduleName"].get<std::string>()) << ": "
          << shown(m["moduleIdent"].get<std::string>()) << " "
          << shown(m["name"].get<std::string>()) << "\n";
    }
  }
  // One section per process data list: a heading with the object count, then each object by index
  // and name, slot objects with their slot and instance, and each entry indented below it.
  const auto printPd = [&out](const char* title, const json& list) {
    out << title << ": " << list.size() << " objects\n";
    for (const json& def : list) {
      out << "  " << def["index"].get<std::string>() << " "
          << shown(def["name"].get<std::string>());
      if (def["isSlot"].get<bool>()) {
        out << " (slot " << def["slotNo"].get<int>() << ", instance "
            << def["slotInstanceNo"].get<int>() << ")";
      }
      out << "\n";
      for (const json& e : def["entries"]) {
        out << "    " << shown(e["index"].get<std::string>()) << ":"
            << shown(e["subIndex"].get<std::string>()) << " " << shown(e["name"].get<std::string>())
            << " " << shown(e["datatype"].get<std::string>()) << " "
            << shown(e["bitLen"].get<std::string>()) << " bits\n";
      }
    }
  };
  printPd("Inputs", report["pdIn"]);
  printPd("Outputs", report["pdOut"]);
  printPd("Slot inputs", report["pdInSlot"]);
  printPd("Slot outputs", report["pdOutSlot"]);
  // Only the counts of the insert catalogues are printed; --json gives their items.
  out << "Insertable objects: " << report["catalogIn"].size() << " inputs, "
      << report["catalogOut"].size() << " outputs\n";
  out << "CoE objects: " << report["coeObjects"].size() << "\n";
  for (const json& o : report["coeObjects"]) {
    out << "  " << o["index"].get<std::string>() << ":" << o["subIndex"].get<std::string>() << " "
        << shown(o["name"].get<std::string>()) << " " << shown(o["type"].get<std::string>()) << " "
        << shown(o["access"].get<std::string>()) << "\n";
  }
  out << "Init commands: " << report["initCommands"].size() << "\n";
  for (const json& c : report["initCommands"]) {
    out << "  " << c["index"].get<std::string>() << ":" << shown(c["subIndex"].get<std::string>())
        << " = " << shown(c["data"].get<std::string>()) << "\n";
  }
  out << "CoE: " << (report["hasCoE"].get<bool>() ? "yes" : "no") << "\n";
}

}  // namespace

void addEsiCommand(CLI::App& app, CommandAction& run) {
  // device stays text so it can hold either a number or the word all.
  struct Options {
    std::string file;
    std::string device = "0";
    std::string origin;
    bool json = false;
  };
  // Shared so the action stored in run still owns the parsed values after this function returns.
  auto options = std::make_shared<Options>();
  CLI::App* cmd = app.add_subcommand(
      "esi", "Decode an ESI file and print the slave model of a device as it is prepared");
  cmd->add_option("FILE", options->file, "The ESI file")->required();
  cmd->add_option("--device", options->device,
                  "Position of the device in the file (default 0), or \"all\"");
  cmd->add_option("--origin", options->origin,
                  "Folder of the module description files (default: the file's folder)");
  cmd->add_flag("--json", options->json, "Print the model as JSON");
  cmd->callback([options, &run] {
    run = [options]() -> int {
      const std::filesystem::path file(options->file);
      std::error_code ec;
      // Checked first, so a missing file gives a message and kExitBadInput instead of a decode
      // failure.
      if (!std::filesystem::is_regular_file(file, ec)) {
        std::cerr << "esi: no such file: " << options->file << "\n";
        return kExitBadInput;
      }
      // all is matched as exact text before parsing; anything else must parse as a decimal, so
      // --device all takes every device, --device 2 the third, and --device x exits with
      // kExitBadInput.
      const bool all = options->device == "all";
      const std::optional<std::int32_t> index = parseDecimalText(options->device);
      if (!all && !index) {
        std::cerr << "esi: --device takes a number or \"all\": " << options->device << "\n";
        return kExitBadInput;
      }
      // Without --origin, module description files are looked for in the ESI file's own folder.
      const std::filesystem::path origin =
          options->origin.empty() ? file.parent_path() : std::filesystem::path(options->origin);

      TESI_File decoded;
      // A failed decode does not end the command: the reports below are still printed from
      // whatever was read.
      const bool ok = decoded.DecodeESI(file, origin);
      if (!ok) {
        // Where the file stops being XML, when that is why.
        EsiXmlDocument xml;
        // This is a second parse of the same file; if it loads, the decode failed for another
        // reason and no XML error is printed.
        if (!xml.load(file)) std::cerr << "esi: " << options->file << ": " << xml.error() << "\n";
      }
      std::vector<json> reports;
      // One report for a single device; for all, just the file part when decoding failed or found
      // no devices, and otherwise one prepared report per device.
      if (!all) {
        reports.push_back(deviceReport(decoded, ok, *index));
      } else if (!ok || decoded.DeviceCount() == 0) {
        reports.push_back(decodedPart(decoded, ok));
      } else {
        for (int d = 0; d < decoded.DeviceCount(); ++d)
          reports.push_back(deviceReport(decoded, ok, d));
      }

      if (options->json) {
        // With all, the JSON is always an array, even of one report; a single device prints its
        // object alone, and front() has a report to take because that branch pushed exactly one.
        const json out = all ? json(reports) : reports.front();
        std::cout << out.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
      } else {
        for (std::size_t i = 0; i < reports.size(); ++i) {
          // Reports of several devices are separated by a blank line.
          if (i > 0) std::cout << "\n";
          printText(std::cout, reports[i]);
        }
      }
      // A failed write to standard output turns the result into kExitBadInput.
      return std::cout ? kExitOk : kExitBadInput;
    };
  });
}

}  // namespace quillon::cli
