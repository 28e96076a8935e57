#include <new>
#include <string>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "core/files/AtomicFile.h"
#include "core/files/SafeName.h"

namespace quillon {
namespace {

TEST(AtomicFile, ReplacesWholeFileAndLeavesNoTemporary) {
  test::TempFolder dir;
  const auto file = dir.write("doc.xml", "old content that is longer");
  ASSERT_TRUE(writeFileAtomically(file, std::string("new\0bytes", 9)));
  EXPECT_EQ(test::readFile(file), std::string("new\0bytes", 9));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(AtomicFile, FailedWriteKeepsOldFile) {
  test::TempFolder dir;
  std::string error;
  EXPECT_FALSE(writeFileAtomically(dir / "missing" / "doc.xml", "x", &error));
  EXPECT_FALSE(error.empty());
  std::string bytes;
  EXPECT_FALSE(readWholeFile(dir / "missing.xml", bytes));
  EXPECT_FALSE(readWholeFile(dir.path(), bytes));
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
        throw std::bad_alloc();
      },
      &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(test::readFile(file), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  ASSERT_TRUE(writeStreamedFileAtomically(file, [](ByteSink& sink) {
    for (int i = 0; i < 3; ++i)
      sink.write(std::string(100000, static_cast<char>('a' + i)));
  }));
  std::string bytes;
  ASSERT_TRUE(readWholeFile(file, bytes));
  EXPECT_EQ(bytes, std::string(100000, 'a') + std::string(100000, 'b') + std::string(100000, 'c'));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(SafeName, OnlyPlainNamesPass) {
  for (const char* good : {"Line1", " a b ", "a..b", "..a", "Ünïcode"}) {
    EXPECT_TRUE(isSafePathComponent(good)) << good;
  }
  for (const char* bad : {"", ".", "..", "a/b", "a\\b", "/", "../x"}) {
    EXPECT_FALSE(isSafePathComponent(bad)) << bad;
  }
  EXPECT_FALSE(isSafePathComponent(std::string("a\0b", 3)));
}

}  // namespace
}  // namespace quillon
