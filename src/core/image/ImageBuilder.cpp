/*
 * Builds the two device images in memory and writes them to disk as one pair. Both Build_Banks
 * overloads gather the ParGen text (or none) and the slave list with the size bank2 would take.
 * They pass these to buildFrom, which writes the slave count and bank2 address into bank1 before
 * it checks the size limit. Save_Banks hands both byte buffers to replaceFilesTogether in a single
 * call.
 */
#include "core/image/ImageBuilder.h"

#include <system_error>

#include "core/files/AtomicFile.h"
#include "core/files/ReplaceTogether.h"
#include "core/image/EtherCatMasterImage.h"
#include "core/image/GeneralParameterImage.h"
#include "core/image/ImageSources.h"

namespace quillon {
namespace {

bool readIfPresent(const std::filesystem::path& file, std::string& text) {
  std::error_code ec;
  // A missing file, a path to something else and a failed read all give false, and the caller then
  // uses the initial values; the error_code overload keeps is_regular_file from throwing.
  return !file.empty() && std::filesystem::is_regular_file(file, ec) && readWholeFile(file, text);
}

}  // namespace

namespace {

// `parGenText` null when ParGen.xml is missing: the initial values.
DeviceImages buildFrom(const std::string* parGenText,
                       std::vector<TEtherCAT_Master_Device>&& devices, std::uint64_t bank2Size) {
  DeviceImages images;
  images.bank2Size = bank2Size;
  TPar_Gen_Bank bank1;
  if (parGenText) bank1.Read_Par_Gen(*parGenText);
  images.slaveCount = static_cast<std::uint32_t>(devices.size());
  bank1.setBank2(kBank2Address, images.slaveCount);
  images.bank1 = bank1.Write_Bank1();
  // The size comes from the reader, so an oversized bank2 is refused before Write_Bank2 builds it;
  // bank1 and slaveCount are already set and stay in the result.
  if (images.bank2Size > kBank2MaxSize) {
    images.errorMessage = kMsgImageTooLarge;
    return images;
  }
  images.bank2 = Write_Bank2(devices);
  return images;
}

}  // namespace

DeviceImages Build_Banks(const ProjectFiles& files) {
  std::string parGen;
  const bool hasParGen = readIfPresent(files.ParGen, parGen);
  std::uint64_t bank2Size = 0;
  std::vector<TEtherCAT_Master_Device> devices;
  std::string text;
  if (readIfPresent(files.EtherCAT_Master, text))
    devices = Read_EtherCAT_Master(text, kBank2Address, &bank2Size);
  return buildFrom(hasParGen ? &parGen : nullptr, std::move(devices), bank2Size);
}

DeviceImages Build_Banks(const ImageSources& sources) {
  std::uint64_t bank2Size = 0;
  std::vector<TEtherCAT_Master_Device> devices =
      Read_EtherCAT_Master(sources.etherCatMaster, kBank2Address, &bank2Size);
  return buildFrom(sources.hasParGen ? &sources.parGenText : nullptr, std::move(devices),
                   bank2Size);
}

bool Save_Banks(const DeviceImages& images, const ProjectFiles& files, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(files.Bank1.parent_path(), ec);
  std::filesystem::create_directories(files.Bank2.parent_path(), ec);
  const auto view = [](const Bytes& bytes) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  };
  // The two images describe each other (bank1 counts bank2's slaves): both or neither.
  return replaceFilesTogether(
      {{files.Bank1, view(images.bank1)}, {files.Bank2, view(images.bank2)}}, error);
}

}  // namespace quillon
