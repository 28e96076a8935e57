#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QTemporaryDir>

#include "ScriptedModalRunner.h"
#include "ScriptedPrompts.h"
#include "core/shell/AppState.h"
#include "core/shell/Clock.h"
#include "core/shell/UrlOpener.h"
#include "core/shell/VersionCheck.h"
#include "core/update/IcmpEchoClient.h"
#include "core/update/ProgramLauncher.h"
#include "gui/common/Services.h"
#include "gui/shell/Windows.h"

namespace quillon::gui::test {

class RecordingUrlOpener final : public UrlOpener {
 public:
  std::vector<std::string> opened;
  void Open_Address(const std::string& address) override { opened.push_back(address); }
};

// Starts nothing; records what would have been started.
class RecordingLauncher final : public ProgramLauncher {
 public:
  struct Launch {
    std::filesystem::path program;
    std::string parameters;
    bool hidden;
  };
  std::vector<Launch> launched;
  std::unique_ptr<RunningProgram> launch(const std::filesystem::path& program,
                                         const std::string& parameters, bool hidden) override {
    launched.push_back({program, parameters, hidden});
    return nullptr;
  }
};

// A gateway on a pretend network: answers every echo request at once when `answers`, never
// otherwise; records where the requests went and what they carried.
class ScriptedEchoClient final : public IcmpEchoClient {
 public:
  bool answers = false;
  std::size_t bytes = 1016;
  std::vector<std::string> hosts;
  std::vector<std::string> sent;
  bool setHost(const std::string& host) override {
    hosts.push_back(host);
    return true;
  }
  bool sendEcho(std::string_view data) override {
    sent.emplace_back(data);
    pending_ = true;
    return true;
  }
  std::optional<std::size_t> pollReply() override {
    if (!pending_ || !answers) return std::nullopt;
    pending_ = false;
    return bytes;
  }

 private:
  bool pending_ = false;
};

// Answers the version query with `reply`, or hands it to `forwardTo` (a real source aimed at
// a server of the test).
class ScriptedVersionSource final : public VersionSource {
 public:
  std::string reply;
  VersionSource* forwardTo = nullptr;
  int calls = 0;
  std::string fetchVersionText() override {
    ++calls;
    return forwardTo ? forwardTo->fetchVersionText() : reply;
  }
};

// The whole program over a fresh program folder, with every effect scripted or recorded.
class Harness {
 public:
  Harness() : exeDir_(folder_.path().toStdString()) {}

  // The program folder; prepare files in it before `start()`.
  const std::filesystem::path& exeDir() const { return exeDir_; }
  void writeFile(const std::string& relative, const std::string& bytes) const;

  // Creates every window as the program does at start.
  void start() { windows = std::make_unique<Windows>(state, services, exeDir_); }
  TFQuilloneFirmWare& main() const { return *windows->main; }

  AppState state;
  ScriptedPrompts prompts;
  ScriptedModalRunner modal;
  RecordingUrlOpener urls;
  RecordingLauncher launcher;
  FixedClock clock{{2026, 12, 12}};
  ScriptedEchoClient echo;
  ScriptedVersionSource versions;
  // The real runner: the work runs on a thread; a progress window shows after 300 ms.
  ThreadedBackgroundRunner background;
  Services services{prompts, modal, urls, launcher, clock, echo, versions, background};
  std::unique_ptr<Windows> windows;

 private:
  QTemporaryDir folder_;
  std::filesystem::path exeDir_;
};

}  // namespace quillon::gui::test
