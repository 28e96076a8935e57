#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/esi/EsiFile.h"

// The I/O list: what the PLC engineer needs to find every datum of the slave line in the
// gateway's exchange array, one row per placed datum of the enabled slaves, in the order of
// the exchange-array model (slaves in list order; per slave inputs, outputs, CoE objects).
namespace quillon {

inline constexpr std::size_t kIoListColumns = 16;

// The column names, in order: slave, node_address, device, slave_mnemonic, slot, direction,
// pdo_index, pdo_name, index, subindex, name, datatype, bit_length, byte, bit, mnemonic.
const std::array<const char*, kIoListColumns>& ioListColumns();

// One row: the texts of the columns, in order. `slave` is the 1-based row of the device list;
// `slot` is empty for the device's own data, else "slot.instance: module name" with both
// numbers from 1; `pdo_index` and `pdo_name` are empty for CoE objects.
using IoListRow = std::array<std::string, kIoListColumns>;

std::vector<IoListRow> buildIoList(const std::vector<TESI_File>& DevList);

// The list as CSV (RFC 4180): a header row of the column names, then one line per row;
// comma separated, CRLF line ends, fields with a comma, quote, CR or LF in quotes (quotes
// doubled). Texts stay UTF-8.
std::string ioListCsv(const std::vector<IoListRow>& rows);

// A field as CSV writes it.
std::string csvField(const std::string& text);

}  // namespace quillon
