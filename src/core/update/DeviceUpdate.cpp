/*
 * Runs the checks and side effects that come before the firmware updater starts, and maps each
 * outcome to a message number. prepareDeviceUpdate checks the files first, then probes through
 * EchoProbe, and only after an answer changes AppState and writes the operations file through
 * Compile_XML_Parameter_New_Boot with the data updateOperations builds. A failing step returns at
 * once with its outcome, and the later steps are skipped.
 */
#include "core/update/DeviceUpdate.h"

#include <system_error>

namespace quillon {

UpdateOperations updateOperations(const AppState& state, const std::string& ipAddress, int choice,
                                  bool readBack) {
  UpdateOperations operations;
  operations.ipAddress = ipAddress;
  operations.choice = choice;
  operations.readBack = readBack;
  operations.masterDir = state.Master_Dir;
  operations.projectPath = state.Project_Path;
  return operations;
}

DeviceUpdateResult prepareDeviceUpdate(AppState& state, EchoProbe& probe,
                                       const DeviceUpdateRequest& request,
                                       const std::function<void()>& whileWaiting,
                                       const std::function<bool()>& cancelled) {
  DeviceUpdateResult result;
  // Set before any check, so every result, the failed ones included, names where the file goes.
  result.operationsFile = state.Exe_Dir / kOperationsFileName;
  // Nothing is probed, written or started for an update that cannot run.
  std::error_code error;
  const std::filesystem::path updater = updaterPath(state.Exe_Dir);
  // The error_code overload makes a filesystem error count as a missing file instead of throwing.
  if (!std::filesystem::is_regular_file(updater, error)) {
    result.outcome = DeviceUpdateOutcome::UpdaterMissing;
    result.missingFile = updater;
    return result;
  }
  const std::filesystem::path firmware = state.Master_Dir / kFirmwareFileName;
  // Only these two choices send firmware; any other choice skips the firmware check.
  const bool sendsFirmware =
      request.choice == kUpdateFirmwareAndConfiguration || request.choice == kUpdateFirmware;
  if (sendsFirmware && !std::filesystem::is_regular_file(firmware, error)) {
    result.outcome = DeviceUpdateOutcome::FirmwareMissing;
    result.missingFile = firmware;
    return result;
  }
  const std::string address = joinAddressParts(request.addressParts);
  const bool found = probe.Send_Ping(address, whileWaiting);
  // The cancel question comes before the probe's result, so closing the dialog wins even when the
  // gateway answered; an empty function counts as never cancelled.
  if (cancelled && cancelled()) {
    result.outcome = DeviceUpdateOutcome::Cancelled;
    return result;
  }
  if (!found) {
    // NoData means the requests went unanswered; any other status, such as NoOutcome when
    // Send_Ping stopped before sending, becomes AddressError.
    result.outcome = probe.status() == ProbeStatus::NoData ? DeviceUpdateOutcome::DeviceNotFound
                                                           : DeviceUpdateOutcome::AddressError;
    return result;
  }
  // These values are set before the save, so they remain even when the save below fails.
  state.Device_IP = address;
  state.updateMode = request.choice;
  state.updateReadBack = request.readBack;
  if (!Compile_XML_Parameter_New_Boot(
          result.operationsFile, updateOperations(state, address, request.choice, request.readBack),
          &result.error)) {
    result.outcome = DeviceUpdateOutcome::SaveFailed;
    return result;
  }
  result.outcome = DeviceUpdateOutcome::ReadyToRun;
  return result;
}

int deviceUpdateMessage(DeviceUpdateOutcome outcome) {
  switch (outcome) {
    case DeviceUpdateOutcome::DeviceNotFound:
      return 1636;
    case DeviceUpdateOutcome::AddressError:
      return 1637;
    case DeviceUpdateOutcome::SaveFailed:
      return 1638;
    case DeviceUpdateOutcome::UpdaterMissing:
      return 1639;
    case DeviceUpdateOutcome::FirmwareMissing:
      return 1640;
    case DeviceUpdateOutcome::ReadyToRun:
    case DeviceUpdateOutcome::Cancelled:
      break;
  }
  return 0;
}

}  // namespace quillon
