#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "core/shell/AppState.h"
#include "core/update/EchoProbe.h"
#include "core/update/OperationsFile.h"

namespace quillon {

// What the update dialog asks for when "Execute Update Firmware" is pressed.
struct DeviceUpdateRequest {
  std::array<std::string, 4> addressParts;  // the four address boxes, as typed
  int choice = kUpdateFirmwareAndConfiguration;
  bool readBack = true;
};

enum class DeviceUpdateOutcome {
  ReadyToRun,       // the gateway answered, the operations file is written: start the updater
  DeviceNotFound,   // no answer (message 1636, a warning)
  AddressError,     // the address is unusable or the probe failed (message 1637, an error)
  SaveFailed,       // the operations file could not be written (message 1638, an error)
  UpdaterMissing,   // no updater program beside the program (message 1639 and the path)
  FirmwareMissing,  // the firmware file the choice sends is missing (message 1640 and the path)
  Cancelled,        // the dialog was closed while the probe ran; nothing was done
};

struct DeviceUpdateResult {
  DeviceUpdateOutcome outcome = DeviceUpdateOutcome::AddressError;
  std::filesystem::path operationsFile;  // where the operations file went (or should have)
  std::filesystem::path missingFile;     // the updater or firmware file that is missing
  std::string error;                     // why the save failed
};

// The operations for the open project, the gateway at `ipAddress` and the dialog's choices.
UpdateOperations updateOperations(const AppState& state, const std::string& ipAddress, int choice,
                                  bool readBack);

// Everything "Execute Update Firmware" does before the updater runs: first makes sure that
// the updater program (and, for a choice that sends the firmware, the firmware file in the
// MASTER folder) is there, else nothing else is done; then probes the joined
// address; when the gateway answers, remembers the address as `Device_IP` and the choice and
// read-back state for the rest of the run, and writes the operations file beside the program.
// When the probe fails nothing is written or remembered. `cancelled`, asked once the probe
// has ended, tells that the user closed the dialog meanwhile.
DeviceUpdateResult prepareDeviceUpdate(AppState& state, EchoProbe& probe,
                                       const DeviceUpdateRequest& request,
                                       const std::function<void()>& whileWaiting = {},
                                       const std::function<bool()>& cancelled = {});

// The message that tells the user about a failed outcome (0 for ReadyToRun and Cancelled).
int deviceUpdateMessage(DeviceUpdateOutcome outcome);

}  // namespace quillon
