#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/image/EtherCatMasterImage.h"
#include "core/image/LittleEndian.h"

namespace quillon {

// The named fields of a general parameter record (bank1.bin) as read back from the file.
struct GeneralParameterFields {
  std::array<std::uint8_t, 4> profinet_ip{}, profinet_sm{}, profinet_gat{};
  std::string profinet_name_sta;  // up to the first zero byte
  std::uint32_t profinet_port = 0, profinet_nb_in = 0, profinet_nb_out = 0;
  std::uint32_t eth_conn_flags = 0;
  std::string device_name;
  std::array<std::uint8_t, 4> primary_dns{}, secondary_dns{};
  std::uint32_t gen_flags = 0;
  std::uint32_t bank2_address = 0, n_ethercat_slaves = 0;
  std::string sw_version;
  std::uint32_t checksum = 0;          // as stored
  std::uint32_t checksumComputed = 0;  // the byte sum of offsets 0 to 2043
};

// Both images read back the way the firmware walks them: bank1's slave count and bank2's
// headers, then every block through its address. Text fields are read one byte per
// character (Latin-1) and given as UTF-8.
struct ImageReadBack {
  bool bank1Present = false;
  GeneralParameterFields bank1;
  std::vector<TEtherCAT_Master_Device> devices;
  // Every inconsistency found: a wrong size, a checksum that does not match, a fixed value
  // that differs, an address outside the image or not where the blocks follow each other.
  std::vector<std::string> problems;
};

// Reads both images. `bank1` may be empty (missing file): the slave count is then unknown and
// bank2 is walked as far as its headers can be told apart.
ImageReadBack readDeviceImages(const Bytes& bank1, const Bytes& bank2);

}  // namespace quillon
