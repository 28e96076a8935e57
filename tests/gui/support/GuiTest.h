#pragma once

// Every GUI test class lives in one executable, quillon_gui_tests. A test file ends with
//
//   QUILLON_GUI_TEST(ClassName)
//   #include "ClassName.moc"
//
// instead of QTEST_MAIN(ClassName); the file is named ClassName.cpp, and CMake makes one ctest
// test `gui.ClassName` of it that runs `quillon_gui_tests ClassName`. The runner's main
// (GuiTestMain.cpp) creates the one QApplication, then a fresh object of each class it runs.
// A class's `initMain()` is not called: set-up before the application belongs in the runner.

#include <memory>
#include <vector>

#include <QObject>

namespace quillon::gui::test {

using GuiTestFactory = std::unique_ptr<QObject> (*)();

struct RegisteredGuiTest {
  const char* name;        // the class name, as ctest passes it
  const char* sourceFile;  // for QFINDTESTDATA, as QTEST_MAIN would set it
  GuiTestFactory create;
};

// Called once per class at static initialisation, through QUILLON_GUI_TEST.
bool registerGuiTest(const char* name, const char* sourceFile, GuiTestFactory create);

// Every registered class, ordered by name.
std::vector<RegisteredGuiTest> registeredGuiTests();

}  // namespace quillon::gui::test

#define QUILLON_GUI_TEST(TestClass)                                                    \
  namespace {                                                                          \
  [[maybe_unused]] const bool quillonGuiTestRegistered##TestClass =                    \
      ::quillon::gui::test::registerGuiTest(                                           \
          #TestClass, __FILE__,                                                        \
          []() -> std::unique_ptr<QObject> { return std::make_unique<TestClass>(); }); \
  }
