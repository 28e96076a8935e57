#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// One entry point per reader of outside input, each taking one input as bytes. The libFuzzer
// targets call them, and the core tests replay the committed corpus through them. Each aborts
// (through a failed check) when a reader breaks a rule it must keep for every input.
namespace quillon::fuzz {

// An ESI file: decoded, then every device (at most the first 4) prepared and written as a
// configuration, and that configuration read back.
void esi(const std::uint8_t* data, std::size_t size);
// EtherCAT_Master.xml, read against the fixture ESI files; a document read whole is written
// and read again, and must give as many slaves.
void configuration(const std::uint8_t* data, std::size_t size);
// ParGen.xml, read, written and read again.
void parGen(const std::uint8_t* data, std::size_t size);
// Quillon.xml (the settings), read and written.
void settings(const std::uint8_t* data, std::size_t size);
// A language file, read as the program reads one from disk.
void language(const std::uint8_t* data, std::size_t size);
// dump-image's reader: bank1 (the first 2048 bytes when the first byte is odd) and bank2.
void image(const std::uint8_t* data, std::size_t size);

// The entry point called `name` ("esi", "configuration", ...), or null.
using EntryPoint = void (*)(const std::uint8_t*, std::size_t);
EntryPoint entryPoint(std::string_view name);

}  // namespace quillon::fuzz
