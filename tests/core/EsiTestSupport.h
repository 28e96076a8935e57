#pragma once

#include <filesystem>
#include <string>

#include "core/esi/EsiFile.h"

namespace quillon::test {

// A hand-written ESI file of tests/fixtures/esi.
inline std::filesystem::path esiFixture(const std::string& name) {
  return std::filesystem::path(QUILLON_FIXTURES_DIR) / "esi" / name;
}

// The public ESI files the tests read.
inline std::filesystem::path esiCorpus() {
  return std::filesystem::path(QUILLON_TESTDATA_DIR) / "esi";
}

// A slave model of fixture `name`, decoded (module files looked for beside it), device
// `device` chosen and prepared.
inline TESI_File preparedFixture(const std::string& name, int device = 0) {
  TESI_File slave;
  const std::filesystem::path file = esiFixture(name);
  slave.DecodeESI(file, file.parent_path());
  slave.DeviceIndex = device;
  slave.PrepareDevice();
  return slave;
}

}  // namespace quillon::test
