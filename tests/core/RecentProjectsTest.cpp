/*
 * Tests the recent-project list. rememberRecentProject puts a name first, moves an existing one to
 * the front, ignores an empty name and keeps at most eight. existingRecentProjects keeps only
 * names still present, in order, once each.
 */
#include <gtest/gtest.h>

#include "core/shell/RecentProjects.h"

namespace quillon {
namespace {

using Names = std::vector<std::string>;

TEST(RecentProjects, MostRecentFirstOnceEachAtMostEight) {
  Names recent;
  for (const char* name : {"A", "B", "C"})
    recent = rememberRecentProject(recent, name);
  EXPECT_EQ(recent, (Names{"C", "B", "A"}));
  recent = rememberRecentProject(recent, "A");
  EXPECT_EQ(recent, (Names{"A", "C", "B"}));
  recent = rememberRecentProject(recent, "");
  EXPECT_EQ(recent, (Names{"A", "C", "B"}));
  for (const char* name : {"D", "E", "F", "G", "H", "I"})
    recent = rememberRecentProject(recent, name);
  // The ninth name pushes out B, the oldest one.
  EXPECT_EQ(recent, (Names{"I", "H", "G", "F", "E", "D", "A", "C"}));
}

TEST(RecentProjects, OnlyProjectsThatStillExist) {
  EXPECT_EQ(existingRecentProjects({"Gone", "Line2", "Line1", "Line2"}, {"Line1", "Line2", "X"}),
            (Names{"Line2", "Line1"}));
  EXPECT_TRUE(existingRecentProjects({"A"}, {}).empty());
}

}  // namespace
}  // namespace quillon
