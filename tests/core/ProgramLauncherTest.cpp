/*
 * Tests Start_Program with a POSIX launcher. A program that ends quickly gives Ended well before
 * its limit. A slow one is stopped at the limit with TimedOut, and the poll callback keeps running
 * while it waits. A missing program gives NotStarted. splitParameters breaks a parameter string on
 * blanks, keeping quoted text as one item even when it is empty.
 */
#include <cerrno>
#include <chrono>
#include <sys/wait.h>
#include <thread>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "core/update/ProgramLauncher.h"

namespace quillon {
namespace {

using namespace std::chrono_literals;

TEST(StartProgram, ReturnsSoonAfterTheProgramEnds) {
  PosixProgramLauncher launcher;
  int polls = 0;
  const auto start = std::chrono::steady_clock::now();
  // The shell exits with code 3 at once; a non-zero exit still counts as Ended, and the 2 s bound
  // shows the call returns soon after the exit, not at the 5 s limit.
  EXPECT_EQ(Start_Program(launcher, "/bin/sh", "-c \"exit 3\"", true, 5s, [&] { ++polls; }),
            StartProgramOutcome::Ended);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST(StartProgram, GivesUpAtTheLimitAndEndsTheProgram) {
  test::TempFolder folder;
  const auto marker = folder / "ended";
  PosixProgramLauncher launcher;
  int polls = 0;
  // The child would create the marker after 0.5 s, so the 100 ms limit ends the wait first.
  EXPECT_EQ(Start_Program(launcher, "/bin/sh", "-c \"sleep 0.5; touch '" + marker.string() + "'\"",
                          false, 100ms, [&] { ++polls; }),
            StartProgramOutcome::TimedOut);
  EXPECT_GT(polls, 0);  // the window layer got to repaint while waiting
  // The program was killed and reaped: it never gets to its end, and no child process (not
  // even a zombie) is left.
  errno = 0;
  // waitpid on any child with WNOHANG fails with ECHILD only when this process has no child left,
  // zombies included.
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  // Waiting 700 ms, past the child's 0.5 s sleep, gives a surviving child time to create the
  // marker.
  std::this_thread::sleep_for(700ms);
  EXPECT_FALSE(std::filesystem::exists(marker)) << "the program went on after the time-out";
}

TEST(StartProgram, MissingProgramReturnsAtOnce) {
  PosixProgramLauncher launcher;
  EXPECT_EQ(Start_Program(launcher, "/nonexistent/Ethernet_Update", "", true, 5s),
            StartProgramOutcome::NotStarted);
}

TEST(StartProgram, ParametersSplitOnBlanksAndQuotes) {
  EXPECT_EQ(splitParameters(""), std::vector<std::string>{});
  EXPECT_EQ(splitParameters("  a  b "), (std::vector<std::string>{"a", "b"}));
  // Quotes keep a path with a blank as one item, and an empty pair of quotes yields an empty item.
  EXPECT_EQ(splitParameters("\"C:/My Files/x.xml\" -q \"\""),
            (std::vector<std::string>{"C:/My Files/x.xml", "-q", ""}));
}

}  // namespace
}  // namespace quillon
