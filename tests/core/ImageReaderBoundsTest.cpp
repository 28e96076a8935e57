// The image reader on images built to multiply its work: every byte is read at most once.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "core/image/EtherCatMasterImage.h"
#include "core/image/GeneralParameterImage.h"
#include "core/image/ImageReader.h"

namespace quillon {
namespace {

void put32(Bytes& b, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    b[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

TEST(ImageReaderBounds, RecordsPointingAtOneBlockAreFaultsNotReadAgain) {
  Bytes bank1(TPar_Gen_Bank::kSize, 0);
  put32(bank1, TPar_Gen_Bank::kEtherCatSlaves, 1);
  put32(bank1, TPar_Gen_Bank::kBank2Address, kBank2Address);
  // One slave with 4000 input objects; every object names the same 5000 entries (60000
  // bytes), which lie inside the objects themselves.
  const std::uint32_t objects = 4000;
  const std::uint32_t entries = 5000;
  Bytes bank2(kSlaveHeaderSize + kProcessDataRecordSize * objects, 0);
  put32(bank2, 88, objects);
  put32(bank2, 96, kBank2Address + kSlaveHeaderSize);
  for (std::uint32_t r = 0; r < objects; ++r) {
    const std::size_t o = kSlaveHeaderSize + kProcessDataRecordSize * r;
    put32(bank2, o + 8, entries);
    put32(bank2, o + 12, kBank2Address + kSlaveHeaderSize);
  }
  const ImageReadBack back = readDeviceImages(bank1, bank2);
  ASSERT_EQ(back.devices.size(), 1u);
  std::size_t read = 0;
  for (const TEtherCAT_Master_PD& pd : back.devices[0].ProcessDataIn)
    read += pd.entry.size();
  EXPECT_EQ(read, 0u);
  const auto overlapping =
      std::count_if(back.problems.begin(), back.problems.end(), [](const std::string& p) {
        return p.find("overlaps a block already read") != std::string::npos;
      });
  EXPECT_EQ(overlapping, static_cast<long>(objects));
}

}  // namespace
}  // namespace quillon
