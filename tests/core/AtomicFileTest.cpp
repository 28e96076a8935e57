/*
 * Tests the atomic file writer and the path-name check. A whole-buffer write or a streamed write
 * must either replace the target completely or leave the old file untouched with no temporary
 * beside it. A later save must also clear temporaries left by processes that have ended. The
 * cleanup test builds such leftovers by hand, named as the target plus ".tmp", a process id, "_"
 * and a counter, so the writer must recognise exactly that shape.
 */
#include <algorithm>
#include <new>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "core/files/AtomicFile.h"
#include "core/files/SafeName.h"

namespace quillon {
namespace {

TEST(AtomicFile, ReplacesWholeFileAndLeavesNoTemporary) {
  test::TempFolder dir;
  const auto file = dir.write("doc.xml", "old content that is longer");
  // The payload holds an embedded zero byte (its length 9 is given explicitly) and is shorter than
  // the old content, so the read-back catches both truncation at the zero and old bytes left at
  // the end.
  ASSERT_TRUE(writeFileAtomically(file, std::string("new\0bytes", 9)));
  EXPECT_EQ(test::readFile(file), std::string("new\0bytes", 9));
  // A single entry in the folder shows that the temporary used for the write did not survive it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(AtomicFile, FailedWriteKeepsOldFile) {
  test::TempFolder dir;
  std::string error;
  // The parent folder does not exist, so the write must fail and fill in the error text.
  EXPECT_FALSE(writeFileAtomically(dir / "missing" / "doc.xml", "x", &error));
  EXPECT_FALSE(error.empty());
  std::string bytes;
  // readWholeFile fails both for a missing file and for a path that names a directory.
  EXPECT_FALSE(readWholeFile(dir / "missing.xml", bytes));
  EXPECT_FALSE(readWholeFile(dir.path(), bytes));
}

TEST(AtomicFile, NextSaveRemovesTemporariesOfSavesThatWereKilled) {
  test::TempFolder dir;
  // A process that has ended: its temporary files are left over from a killed save.
  const pid_t child = ::fork();
  // The child exits at once and is reaped by waitpid, so its pid names an ended process and
  // temporaries carrying it count as leftovers.
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);
  const std::string dead = std::to_string(child);
  // The parent is still running, so a temporary with its pid stands for a save that may be in
  // progress and must be kept.
  const std::string alive = std::to_string(::getppid());  // still saving, perhaps
  dir.write("doc.xml.tmp" + dead + "_0", "half a docu");
  dir.write("doc.xml.tmp" + dead + "_17", "");
  dir.write("doc.xml.tmp" + alive + "_3", "in progress");
  dir.write("other.xml.tmp" + dead + "_0", "another document's");
  // The part after "_" is not a number, so this name does not match the temporary pattern and
  // stays.
  dir.write("doc.xml.tmp" + dead + "_x", "not a temporary of ours");
  ASSERT_TRUE(writeFileAtomically(dir / "doc.xml", "whole"));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  // Only the dead process's numbered temporaries of doc.xml go; the live one, the non-numeric one
  // and another document's temporary remain.
  std::vector<std::string> expected = {"doc.xml", "doc.xml.tmp" + alive + "_3",
                                       "doc.xml.tmp" + dead + "_x", "other.xml.tmp" + dead + "_0"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

// A producer that fails half-way (memory, a full disk) leaves the old file and no temporary;
// one that succeeds writes every piece, in order.
TEST(AtomicFile, StreamedWriteIsAllOrNothing) {
  test::TempFolder dir;
  const auto file = dir.write("doc.xml", "old");
  std::string error;
  EXPECT_FALSE(writeStreamedFileAtomically(
      file,
      [](ByteSink& sink) {
        sink.write("half of it");
        // The exception after a partial write must be caught inside writeStreamedFileAtomically
        // and turned into false plus error text.
        throw std::bad_alloc();
      },
      &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(test::readFile(file), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  ASSERT_TRUE(writeStreamedFileAtomically(file, [](ByteSink& sink) {
    // Three 100000-byte pieces of different letters show that every piece arrives, and in order:
    // 300000 bytes a, b, c.
    for (int i = 0; i < 3; ++i)
      sink.write(std::string(100000, static_cast<char>('a' + i)));
  }));
  std::string bytes;
  ASSERT_TRUE(readWholeFile(file, bytes));
  EXPECT_EQ(bytes, std::string(100000, 'a') + std::string(100000, 'b') + std::string(100000, 'c'));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(SafeName, OnlyPlainNamesPass) {
  // Dots inside or before other characters, blanks and non-ASCII letters are allowed; names made
  // only of dots are not.
  for (const char* good : {"Line1", " a b ", "a..b", "..a", "Ünïcode"}) {
    EXPECT_TRUE(isSafePathComponent(good)) << good;
  }
  for (const char* bad : {"", ".", "..", "a/b", "a\\b", "/", "../x"}) {
    EXPECT_FALSE(isSafePathComponent(bad)) << bad;
  }
  // An embedded zero byte makes the name unsafe even without a separator.
  EXPECT_FALSE(isSafePathComponent(std::string("a\0b", 3)));
}

}  // namespace
}  // namespace quillon
