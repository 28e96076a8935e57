/*
 * Reads bank1.bin and bank2.bin back into the structures the builder writes, listing every
 * inconsistency instead of stopping at the first. readDeviceImages takes the slave count from
 * bank1 through readBank1, or estimates it from bank2's size, then lets a Bank2Walker follow
 * bank2. The slave headers sit back to back from offset 0, and each header's addresses lead to
 * process data records, their entries, the EDS file name, CoE objects and init commands. The
 * walker's at() checks every block against the image bounds, against blocks already read and
 * against the offset where the previous block ended.
 */
#include "core/image/ImageReader.h"

#include <iterator>
#include <map>

#include "core/image/GeneralParameterImage.h"
#include "core/text/Utf8.h"

namespace quillon {
namespace {

// Stops at the first zero byte, at the end of the field or at the end of the image, whichever
// comes first; each byte is one character.
std::string latin1Text(const Bytes& bytes, std::size_t offset, std::size_t size) {
  std::string text;
  for (std::size_t i = offset; i < offset + size && i < bytes.size() && bytes[i] != 0; ++i) {
    appendUtf8(text, bytes[i]);
  }
  return text;
}

std::array<std::uint8_t, 4> address4(const Bytes& b, std::size_t offset) {
  return {b[offset], b[offset + 1], b[offset + 2], b[offset + 3]};
}

// Expects `b` to hold a full 2048-byte record; the field offsets come from TPar_Gen_Bank, the same
// constants the bank type defines.
GeneralParameterFields readBank1(const Bytes& b, std::vector<std::string>& problems) {
  using B = TPar_Gen_Bank;
  GeneralParameterFields f;
  f.profinet_ip = address4(b, B::kProfinetIp);
  f.profinet_sm = address4(b, B::kProfinetSm);
  f.profinet_gat = address4(b, B::kProfinetGat);
  f.profinet_name_sta = latin1Text(b, B::kProfinetNameSta, 16);
  f.profinet_port = getLe(b, B::kProfinetPort, 2);
  f.profinet_nb_in = getLe(b, B::kProfinetNbIn, 4);
  f.profinet_nb_out = getLe(b, B::kProfinetNbOut, 4);
  f.eth_conn_flags = getLe(b, B::kEthConnFlags, 2);
  f.device_name = latin1Text(b, B::kDeviceName, 32);
  f.primary_dns = address4(b, B::kPrimaryDns);
  f.secondary_dns = address4(b, B::kSecondaryDns);
  f.gen_flags = getLe(b, B::kGenFlags, 4);
  f.bank2_address = getLe(b, B::kBank2Address, 4);
  f.n_ethercat_slaves = getLe(b, B::kEtherCatSlaves, 4);
  f.sw_version = latin1Text(b, B::kSwVersion, 8);
  f.checksum = getLe(b, B::kChecksum, 4);
  f.checksumComputed = bank1Checksum(b);
  // A mismatch is reported; the fields are still returned as read.
  if (f.checksum != f.checksumComputed) {
    problems.push_back("bank1: checksum " + std::to_string(f.checksum) +
                       " does not match the byte sum " + std::to_string(f.checksumComputed));
  }
  // The fixed values are the same in every record of this gateway.
  const Bytes initial = TPar_Gen_Bank().bytes();
  const struct {
    std::size_t offset, size;
  } fixed[] = {{0, 40}, {52, 28}, {96, 8}, {106, 10}, {124, 320}, {444, 812}};
  for (const auto& range : fixed) {
    for (std::size_t i = range.offset; i < range.offset + range.size; ++i) {
      if (b[i] != initial[i]) {
        problems.push_back("bank1: fixed byte at offset " + std::to_string(i) + " is " +
                           std::to_string(b[i]) + ", expected " + std::to_string(initial[i]));
        break;
      }
    }
  }
  if (f.bank2_address != kBank2Address) {
    problems.push_back("bank1: bank2_address is " + std::to_string(f.bank2_address) +
                       ", expected " + std::to_string(kBank2Address));
  }
  return f;
}

// Walks bank2 from its addresses and checks them against the order the blocks follow.
class Bank2Walker {
 public:
  Bank2Walker(const Bytes& image, std::vector<std::string>& problems)
      : image_(image), problems_(problems) {}

  std::vector<TEtherCAT_Master_Device> walk(std::uint32_t slaveCount) {
    std::vector<TEtherCAT_Master_Device> devices;
    // Multiplied in 64 bits so a large slave count from a damaged bank1 cannot wrap around.
    const std::uint64_t headers = std::uint64_t{kSlaveHeaderSize} * slaveCount;
    if (headers > image_.size()) {
      problems_.push_back("bank2: " + std::to_string(slaveCount) + " slave headers need " +
                          std::to_string(headers) + " bytes, the image has " +
                          std::to_string(image_.size()));
      // Keeps only the headers that fit: an image of two and a half headers is walked as two
      // slaves.
      slaveCount = static_cast<std::uint32_t>(image_.size() / kSlaveHeaderSize);
    }
    next_ = std::uint64_t{kSlaveHeaderSize} * slaveCount;
    // The header area counts as read, so a block address pointing into the headers is reported as
    // an overlap.
    if (next_ > 0) read_.emplace(0, next_);
    for (std::uint32_t i = 0; i < slaveCount; ++i) {
      // Slaves are read in header order, and each slave's blocks in the order readSlave visits
      // them; next_ therefore expects the blocks of slave 0, then slave 1, and so on.
      devices.push_back(readSlave(i, std::size_t{kSlaveHeaderSize} * i));
    }
    if (next_ != image_.size()) {
      problems_.push_back("bank2: the blocks end at offset " + std::to_string(next_) +
                          ", the image has " + std::to_string(image_.size()) + " bytes");
    }
    return devices;
  }

 private:
  // Checks that `address` points at the block expected next and that `size` bytes fit there.
  // A block that overlaps one read before is a fault and is not read again: every byte of the
  // image is read at most once, so records pointing at one block cannot multiply the work.
  bool at(std::uint32_t address, std::uint64_t size, const std::string& what) {
    // The sum is taken in 64 bits because `size` is 64-bit, so a huge record count cannot wrap
    // past the bounds test.
    if (address < kBank2Address || address - kBank2Address + size > image_.size()) {
      problems_.push_back("bank2: " + what + " at address " + std::to_string(address) +
                          " lies outside the image");
      return false;
    }
    const std::uint64_t start = address - kBank2Address;
    // An empty block reserves nothing, so several empty lists may share one address.
    if (size > 0) {
      if (overlapsRead(start, size)) {
        problems_.push_back("bank2: " + what + " at offset " + std::to_string(start) +
                            " overlaps a block already read");
        return false;
      }
      read_.emplace(start, start + size);
    }
    // A block in the wrong place is reported but still read (the function returns true), so one
    // misplaced block does not hide the rest.
    if (address - kBank2Address != next_) {
      problems_.push_back("bank2: " + what + " at offset " +
                          std::to_string(address - kBank2Address) + ", expected " +
                          std::to_string(next_));
    }
    next_ = address - kBank2Address + size;
    return true;
  }

  std::uint32_t u(std::size_t offset, int width) const { return getLe(image_, offset, width); }

  TEtherCAT_Master_SM_Conf smConf(std::size_t o) const {
    TEtherCAT_Master_SM_Conf sm;
    sm.start_address_in = u(o, 4);
    sm.start_address_out = u(o + 4, 4);
    sm.min_size_in = u(o + 8, 4);
    sm.max_size_in = u(o + 12, 4);
    sm.min_size_out = u(o + 16, 4);
    sm.max_size_out = u(o + 20, 4);
    sm.def_size_in = u(o + 24, 4);
    sm.def_size_out = u(o + 28, 4);
    sm.control_byte_in = image_[o + 32];
    sm.control_byte_out = image_[o + 33];
    sm.enable_in = image_[o + 34];
    sm.enable_out = image_[o + 35];
    return sm;
  }

  std::vector<TEtherCAT_Master_PD> processData(std::uint32_t address, std::uint32_t count,
                                               const std::string& what) {
    std::vector<TEtherCAT_Master_PD> records;
    // The whole record array is checked first; when it fails the slave gets no records of this
    // direction.
    if (!at(address, std::uint64_t{kProcessDataRecordSize} * count, what)) return records;
    const std::size_t base = address - kBank2Address;
    for (std::uint32_t r = 0; r < count; ++r) {
      const std::size_t o = base + std::size_t{kProcessDataRecordSize} * r;
      TEtherCAT_Master_PD pd;
      pd.fixed = image_[o];
      pd.is_slot = image_[o + 1];
      pd.mandatory = image_[o + 2];
      pd.Alignment = image_[o + 3];
      pd.index = static_cast<std::uint16_t>(u(o + 6, 2));
      pd.entry_Address = u(o + 12, 4);
      records.push_back(pd);
    }
    // Entries are read in a second pass so the walk matches the image order: the record array,
    // then each record's entry block in record order.
    for (std::uint32_t r = 0; r < count; ++r) {
      const std::size_t o = base + std::size_t{kProcessDataRecordSize} * r;
      const std::uint32_t entries = u(o + 8, 4);
      TEtherCAT_Master_PD& pd = records[r];
      const std::string label = what + " " + std::to_string(r) + " entries";
      // A bad entry block leaves that record without entries; the remaining records are still
      // followed.
      if (!at(pd.entry_Address, std::uint64_t{kEntryRecordSize} * entries, label)) continue;
      for (std::uint32_t e = 0; e < entries; ++e) {
        const std::size_t eo = pd.entry_Address - kBank2Address + std::size_t{kEntryRecordSize} * e;
        TEtherCAT_Master_Entry entry;
        entry.index = static_cast<std::uint16_t>(u(eo, 2));
        entry.subindex = image_[eo + 2];
        entry.type_ = image_[eo + 3];
        entry.bit_length = static_cast<std::uint16_t>(u(eo + 4, 2));
        entry.position = static_cast<std::uint16_t>(u(eo + 6, 2));
        entry.bit_address = image_[eo + 8];
        pd.entry.push_back(entry);
      }
    }
    return records;
  }

  TEtherCAT_Master_Device readSlave(std::uint32_t n, std::size_t h) {
    const std::string slave = "slave " + std::to_string(n);
    TEtherCAT_Master_Device d;
    d.vendor_id = u(h, 4);
    d.product_code = u(h + 4, 4);
    d.revision_number = u(h + 8, 4);
    d.node_address = u(h + 12, 4);
    d.pd_conf = smConf(h + 16);
    d.mailbox_conf = smConf(h + 52);
    d.ProcessDataInAdd = u(h + 96, 4);
    d.ProcessDataOutAdd = u(h + 100, 4);
    d.ProcessDataIn = processData(d.ProcessDataInAdd, u(h + 88, 4), slave + " input object");
    d.ProcessDataOut = processData(d.ProcessDataOutAdd, u(h + 92, 4), slave + " output object");
    TEtherCAT_Master_CoE& c = d.CoE;
    c.SdoInfo = image_[h + 104];
    c.PdoAssign = image_[h + 105];
    c.PdoConfig = image_[h + 106];
    c.PdoUpload = image_[h + 107];
    c.CompleteAccess = image_[h + 108];
    c.SegmentedSdo = image_[h + 109];
    c.DiagHistory = image_[h + 110];
    c.SdoUploadWithMaxLength = image_[h + 111];
    c.TimeDistribution = image_[h + 112];
    c.EdeFileAddress = u(h + 116, 4);
    c.DS402Channels = u(h + 120, 4);
    c.ObjectListAddress = u(h + 128, 4);
    c.init_command_address = u(h + 136, 4);
    // A slave without CoE has no blocks E to H and zero addresses.
    c.EdsFileExists = c.EdeFileAddress != 0;
    // Without CoE the object list and init commands are not followed, even if their addresses are
    // non-zero.
    if (!c.EdsFileExists) return d;

    // Size 1 only checks that the first byte lies in the image and is unread; the true extent is
    // found below.
    if (at(c.EdeFileAddress, 1, slave + " EDS file name")) {
      // The name runs up to its zero byte, which must come before the next block read.
      const std::size_t first = c.EdeFileAddress - kBank2Address;
      // at() has just stored [first, first + 1), so upper_bound finds the nearest block read after
      // the name; the name may not run into it.
      const auto following = read_.upper_bound(first);
      const std::size_t limit =
          following == read_.end() ? image_.size() : static_cast<std::size_t>(following->first);
      std::size_t end = first;
      while (end < limit && image_[end] != 0)
        ++end;
      if (end >= limit) {
        problems_.push_back("bank2: " + slave + " EDS file name has no closing zero byte");
      } else {
        c.EdsFile = latin1Text(image_, first, end + 1);
        // Widens the one-byte entry to the name's real extent, zero byte included. For a name "ab"
        // at offset 500 the zero sits at 502, so the entry becomes [500, 503) and the next block
        // is expected at 503.
        read_[first] = end + 1;
        next_ = end + 1;
      }
    }
    const std::uint32_t objects = u(h + 124, 4);
    if (at(c.ObjectListAddress, std::uint64_t{kCoeObjectRecordSize} * objects,
           slave + " CoE objects")) {
      for (std::uint32_t i = 0; i < objects; ++i) {
        const std::size_t o =
            c.ObjectListAddress - kBank2Address + std::size_t{kCoeObjectRecordSize} * i;
        TEtherCAT_Master_Object obj;
        obj.index = static_cast<std::uint16_t>(u(o, 2));
        obj.subindex = image_[o + 2];
        obj.access = image_[o + 3];
        obj.bit_size = u(o + 4, 4);
        obj.bit_offset = u(o + 8, 4);
        obj.position_read = static_cast<std::uint16_t>(u(o + 12, 2));
        obj.position_write = static_cast<std::uint16_t>(u(o + 14, 2));
        obj.bit_address_read = image_[o + 16];
        obj.bit_address_write = image_[o + 17];
        obj.options_write = image_[o + 18];
        obj.time_read = u(o + 20, 4);
        obj.time_write = u(o + 24, 4);
        c.ObjectList.push_back(obj);
      }
    }
    const std::uint32_t commands = u(h + 132, 4);
    if (at(c.init_command_address, std::uint64_t{kInitCommandRecordSize} * commands,
           slave + " init commands")) {
      for (std::uint32_t i = 0; i < commands; ++i) {
        const std::size_t o =
            c.init_command_address - kBank2Address + std::size_t{kInitCommandRecordSize} * i;
        TEtherCAT_Master_Init_Command cmd;
        cmd.index = static_cast<std::uint16_t>(u(o, 2));
        cmd.subindex = image_[o + 2];
        cmd.dataAddress = u(o + 8, 4);
        c.init_command.push_back(cmd);
      }
      // Command data is followed after all command records, for the same ordering reason as the
      // process data entries.
      for (std::uint32_t i = 0; i < commands; ++i) {
        const std::size_t o =
            c.init_command_address - kBank2Address + std::size_t{kInitCommandRecordSize} * i;
        TEtherCAT_Master_Init_Command& cmd = c.init_command[i];
        const std::uint32_t length = u(o + 4, 4);
        // The length is used as stored; at() has already checked that it fits inside the image, so
        // the copy below stays in bounds.
        if (at(cmd.dataAddress, length, slave + " init command " + std::to_string(i) + " data")) {
          const auto first = image_.begin() + (cmd.dataAddress - kBank2Address);
          cmd.data.assign(first, first + length);
        }
      }
    }
    return d;
  }

  // True when [start, start + size) shares a byte with a block read before.
  bool overlapsRead(std::uint64_t start, std::uint64_t size) const {
    // `after` is the first block starting beyond `start`; the only other block that can reach
    // `start` is the one just before it.
    auto after = read_.upper_bound(start);
    if (after != read_.end() && after->first < start + size) return true;
    if (after == read_.begin()) return false;
    // With read_ holding [10, 20): start 15 overlaps because 20 > 15, while start 20 does not.
    return std::prev(after)->second > start;
  }

  const Bytes& image_;
  std::vector<std::string>& problems_;
  // The image offset (not the device address) where the next block is expected.
  std::uint64_t next_ = 0;
  std::map<std::uint64_t, std::uint64_t> read_;  // blocks read: first offset -> end offset
};

}  // namespace

ImageReadBack readDeviceImages(const Bytes& bank1, const Bytes& bank2) {
  ImageReadBack result;
  std::uint32_t slaveCount = 0;
  // Only a bank1 of exactly the record size is read; any other size, empty included, leaves
  // bank1Present false.
  if (bank1.size() == TPar_Gen_Bank::kSize) {
    result.bank1Present = true;
    result.bank1 = readBank1(bank1, result.problems);
    slaveCount = result.bank1.n_ethercat_slaves;
  } else {
    result.problems.push_back("bank1: " + std::to_string(bank1.size()) +
                              " bytes, expected 2048; the slave count is unknown");
    // Without a count the walk assumes as many slaves as bank2 has room for.
    slaveCount = static_cast<std::uint32_t>(bank2.size() / kSlaveHeaderSize);
  }
  if (bank2.size() > kBank2MaxSize) {
    result.problems.push_back("bank2: " + std::to_string(bank2.size()) +
                              " bytes exceed the device bank of 524288");
  }
  Bank2Walker walker(bank2, result.problems);
  result.devices = walker.walk(slaveCount);
  return result;
}

}  // namespace quillon
