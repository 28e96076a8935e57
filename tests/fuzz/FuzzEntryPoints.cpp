/*
 * Feeds fuzzed bytes to each reader of outside input and aborts through check when a rule that
 * must hold for every input breaks. Most targets are round trips: whatever reads without error is
 * written, read again and compared, by text or by slave counts. The ESI and configuration targets
 * resolve device files against the fixture folders. The language target goes through a scratch
 * file of this process. The image target splits the bytes into two banks. entryPoint maps a target
 * name to one of these functions, so one fuzz binary can host any of them.
 */
#include "FuzzEntryPoints.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "core/esi/EsiFile.h"
#include "core/esi/EsiModel.h"
#include "core/esi/EsiXmlDocument.h"
#include "core/ethercat/ConfigurationDocument.h"
#include "core/image/ImageReader.h"
#include "core/parameters/ParGenDocument.h"
#include "core/shell/AppState.h"
#include "core/shell/LanguageFile.h"
#include "core/shell/MessageList.h"
#include "core/shell/Settings.h"

namespace quillon::fuzz {
namespace {

namespace fs = std::filesystem;

// The folders the readers look in: the fixtures, so that inputs can name real files.
const fs::path kEsiFixtures = fs::path(QUILLON_FIXTURES_DIR) / "esi";
// Configurations are read against the ethercat fixtures, so inputs can name ESI files that really
// exist there.
const fs::path kConfigurationEsi = fs::path(QUILLON_FIXTURES_DIR) / "ethercat";

// It aborts rather than throws, so the fuzzer records the input as a crash; the message names the
// broken rule.
void check(bool condition, const char* rule) {
  if (condition) return;
  std::fprintf(stderr, "rule broken: %s\n", rule);
  std::abort();
}

// A view over the caller's bytes, not a copy: it is valid only while data lives, and the bytes
// need not be text.
std::string_view textOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A file of this process for readers that only read files.
fs::path scratchFile(const char* name) {
  // The process id in the name keeps fuzzing processes that run side by side from writing over
  // each other's file.
  return fs::temp_directory_path() / ("quillon_fuzz_" + std::to_string(::getpid()) + "_" + name);
}

}  // namespace

void esi(const std::uint8_t* data, std::size_t size) {
  EsiXmlDocument xml;
  // Bytes that do not parse as XML, or that have no EtherCATInfo top element, are refused quietly
  // and are not a finding.
  if (!xml.loadBytes(std::string(textOf(data, size)))) return;
  const pugi::xml_node root = xml.topElement("EtherCATInfo");
  if (!root) return;
  // Held by shared_ptr because each TESI_File below points at the decoded tree as a shared const.
  auto tree = std::make_shared<TEtherCATInfo>();
  EsiXmlDocument modules;
  tree->DecodeEtherCATInfo(kEsiFixtures, root, modules);
  const std::shared_ptr<const TEtherCATInfo> shared = tree;
  // Only the first 4 devices are tried; a file of 10 devices prepares 4.
  const std::size_t devices = std::min<std::size_t>(shared->DeviceCount(), 4);
  for (std::size_t i = 0; i < devices; ++i) {
    TESI_File slave;
    slave.ESIFileName = "fuzz.xml";
    slave.EtherCATInfo = shared;
    slave.DeviceIndex = static_cast<int>(i);
    // A device that fails to prepare is skipped, which is not counted as a broken rule.
    if (!slave.PrepareDevice()) continue;
    // A slave of hundreds of thousands of objects is bounded but slow to write: leave the
    // writing to the smaller ones, so that the fuzzer keeps its pace.
    if (slave.COE_Objects_List.size() > 4096) continue;
    // first is the reference text for both the check that preparing again gives the same result
    // and the read-back check.
    const std::string first = configurationDocument({slave});
    // Preparing again builds the same lists.
    check(slave.PrepareDevice(), "a prepared device prepares again");
    check(configurationDocument({slave}) == first, "preparing twice gives the same lists");
    // Read back against the ESI fixtures; a single written slave must give back exactly one.
    const ConfigurationRead read = readConfigurationText(first, kEsiFixtures);
    check(read.ok(), "a written configuration reads back whole");
    check(read.DevList.size() == 1, "a written slave reads back");
  }
}

void configuration(const std::uint8_t* data, std::size_t size) {
  const ConfigurationRead read = readConfigurationText(textOf(data, size), kConfigurationEsi);
  if (!read.ok()) {
    // Refusing a document is allowed, but only with a reason in error.
    check(!read.error.empty(), "a refused document says why");
    return;
  }
  std::string written;
  // Writing a very large slave list may run out of memory; bad_alloc ends the run without a
  // finding.
  try {
    written = configurationDocument(read.DevList);
  } catch (const std::bad_alloc&) {
    return;
  }
  const ConfigurationRead again = readConfigurationText(written, kConfigurationEsi);
  check(again.ok(), "a written configuration reads back whole");
  check(again.DevList.size() == read.DevList.size(), "every slave is written back");
  // The unresolved slaves are counted on both reads, so writing must keep them unresolved and keep
  // them in the list.
  check(again.unresolvedCount() == read.unresolvedCount(), "unresolved slaves stay unresolved");
  // The written text must be a fixed point: saving the list read back from it gives the same
  // bytes.
  check(configurationDocument(again.DevList) == written, "a second save changes nothing");
}

void parGen(const std::uint8_t* data, std::size_t size) {
  const ParGenParameters parameters = parseParGen(textOf(data, size));
  const std::string written = parGenDocument(parameters);
  // Arbitrary input need not match its output; the rule is checked from the first written text
  // onward, where parsing and writing again must reproduce it.
  check(parGenDocument(parseParGen(written)) == written, "ParGen.xml reads back as written");
}

void settings(const std::uint8_t* data, std::size_t size) {
  AppState state;
  // The settings are applied over a fresh AppState's defaults, and the same is done with the
  // written text, so the two documents are directly comparable.
  applySettingsDocument(state, textOf(data, size));
  const std::string written = settingsDocument(state);
  AppState again;
  applySettingsDocument(again, written);
  check(settingsDocument(again) == written, "the settings read back as written");
}

void language(const std::uint8_t* data, std::size_t size) {
  const fs::path file = scratchFile("language.lng");
  {
    // The block closes the stream, so the bytes are flushed before the reader opens the file.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  MessageList list;
  readLanguageFile(list, file);
  // The error_code overload keeps a failed remove from throwing out of the fuzz run.
  std::error_code ignored;
  fs::remove(file, ignored);
}

void image(const std::uint8_t* data, std::size_t size) {
  Bytes bank1, bank2;
  std::size_t start = 0;
  // An input of 3000 bytes whose first byte is 0x03 gives bank1 2048 bytes and bank2 952; with
  // 0x02, bank1 stays empty and bank2 takes all 3000.
  if (size >= 2048 && (data[0] & 1) != 0) {
    bank1.assign(data, data + 2048);
    start = 2048;
  }
  bank2.assign(data + start, data + size);
  const ImageReadBack back = readDeviceImages(bank1, bank2);
  // Every byte is read at most once: no more records than the image can hold.
  std::size_t entries = 0;
  for (const TEtherCAT_Master_Device& device : back.devices) {
    entries += device.ProcessDataIn.size() + device.ProcessDataOut.size() +
               device.CoE.ObjectList.size() + device.CoE.init_command.size();
    for (const auto* list : {&device.ProcessDataIn, &device.ProcessDataOut})
      for (const TEtherCAT_Master_PD& pd : *list)
        entries += pd.entry.size();
  }
  // The total is compared with bank2 alone, so bank1's bytes do not count toward what the image
  // can hold.
  check(entries <= bank2.size(), "every byte of an image is read at most once");
}

EntryPoint entryPoint(std::string_view name) {
  if (name == "esi") return &esi;
  if (name == "configuration") return &configuration;
  if (name == "pargen") return &parGen;
  if (name == "settings") return &settings;
  if (name == "language") return &language;
  if (name == "image") return &image;
  return nullptr;
}

}  // namespace quillon::fuzz
