// One writer per project: the lock file in the project folder.
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "core/files/AtomicFile.h"
#include "core/files/ProjectLock.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

// Passing one byte less than the zero-filled buffer keeps the name terminated even if gethostname
// truncates it.
std::string hostName() {
  char name[256] = {};
  ::gethostname(name, sizeof name - 1);
  return name;
}

// The id of a process that has ended.
pid_t endedProcess() {
  // The child exits at once and the parent reaps it, so the returned id names a process that is no
  // longer running.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST(ProjectLock, ASecondWriterIsRefusedUntilTheFirstReleases) {
  test::TempFolder project;
  {
    ProjectLock first = ProjectLock::acquire(project.path());
    ASSERT_TRUE(first.held()) << first.holder();
    std::string text;
    ASSERT_TRUE(readWholeFile(project / kProjectLockFileName, text));
    // The lock file holds three lines, each ending in a newline: process id, program name, host
    // name.
    EXPECT_EQ(text,
              std::to_string(::getpid()) + "\n" + lockProgramName() + "\n" + hostName() + "\n");
    // A live holder is refused even when it is this very process with the same program name.
    const ProjectLock second = ProjectLock::acquire(project.path());
    EXPECT_EQ(second.status(), ProjectLock::Status::InUse);
    EXPECT_EQ(second.holder(), "process " + std::to_string(::getpid()) + " (" + lockProgramName() +
                                   ") on " + hostName());
    // Moving the lock keeps it held.
    ProjectLock moved = std::move(first);
    // After the move, only the moved-to lock releases the file; the InUse result right after shows
    // the move did not release it early.
    EXPECT_TRUE(moved.held());
    EXPECT_EQ(ProjectLock::acquire(project.path()).status(), ProjectLock::Status::InUse);
  }
  // Leaving the scope destroys the held lock, which removes the file, so a new acquire succeeds.
  EXPECT_FALSE(fs::exists(project / kProjectLockFileName));
  EXPECT_TRUE(ProjectLock::acquire(project.path()).held());
}

TEST(ProjectLock, AStaleLockIsTakenOver) {
  test::TempFolder project;
  struct Case {
    const char* name;
    std::string content;
    bool takenOver;
  };
  const std::string host = hostName();
  // A lock is taken over only when it names this host, or no host, and its process has ended or
  // runs another program; a live holder, another host or unreadable text is left alone.
  const std::vector<Case> cases = {
      {"ended process", std::to_string(endedProcess()) + "\nquillon-cli\n" + host + "\n", true},
      {"ended process, no host", std::to_string(endedProcess()) + "\nquillon\n\n", true},
      // This process runs, but not the program that wrote the lock.
      {"id reused by another program",
       std::to_string(::getpid()) + "\nother-program\n" + host + "\n", true},
      {"running program", std::to_string(::getpid()) + "\n" + lockProgramName() + "\n" + host,
       false},
      {"other host", std::to_string(endedProcess()) + "\nquillon\nanother-host\n", false},
      {"unreadable", "garbage", false},
  };
  for (const Case& c : cases) {
    project.write(kProjectLockFileName, c.content);
    const ProjectLock lock = ProjectLock::acquire(project.path());
    EXPECT_EQ(lock.held(), c.takenOver) << c.name << ": " << lock.holder();
    // A refused acquire must leave the other writer's file exactly as written.
    if (!c.takenOver) {
      std::string text;
      EXPECT_TRUE(readWholeFile(project / kProjectLockFileName, text));
      EXPECT_EQ(text, c.content) << c.name;
    }
  }
}

TEST(ProjectLock, AFolderThatCannotHoldTheLockFails) {
  test::TempFolder folder;
  // The folder does not exist, so the lock file cannot be created; the status is Failed and
  // holder() carries the reason.
  const ProjectLock lock = ProjectLock::acquire(folder / "no such project");
  EXPECT_EQ(lock.status(), ProjectLock::Status::Failed);
  EXPECT_NE(lock.holder().find("cannot create"), std::string::npos);
}

}  // namespace
}  // namespace quillon
