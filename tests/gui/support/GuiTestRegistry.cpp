#include <algorithm>
#include <cstring>

#include "GuiTest.h"

namespace quillon::gui::test {

namespace {

// A function-local list: the registrations run during static initialisation, in whatever order
// the linker gives the test files.
std::vector<RegisteredGuiTest>& registry() {
  static std::vector<RegisteredGuiTest> tests;
  return tests;
}

}  // namespace

bool registerGuiTest(const char* name, const char* sourceFile, GuiTestFactory create) {
  registry().push_back({name, sourceFile, create});
  return true;
}

std::vector<RegisteredGuiTest> registeredGuiTests() {
  std::vector<RegisteredGuiTest> tests = registry();
  std::sort(tests.begin(), tests.end(), [](const RegisteredGuiTest& a, const RegisteredGuiTest& b) {
    return std::strcmp(a.name, b.name) < 0;
  });
  return tests;
}

}  // namespace quillon::gui::test
