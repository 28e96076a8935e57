// The main of quillon_gui_tests: every GUI test class in one program.
//
//   quillon_gui_tests                      runs every class, one after the other
//   quillon_gui_tests ClassName [ARGS...]  runs that class; ARGS go to QTest (-functions, a
//                                          test function name, -o, -v2, ...)
//   quillon_gui_tests -ARGS...             runs every class with the same QTest arguments
//                                          (-functions lists ClassName::function() of all)
//
// One QApplication serves the run, as QTEST_MAIN would set it up. Each class gets a fresh
// object; between classes the deferred deletions are carried out, and a class that leaves a
// top-level window behind or an override cursor set counts as failed, so no class sees
// another's leftovers. The exit status is the number of failed test functions (at most 127),
// as with QTest::qExec, or 2 for an unknown class name.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <QApplication>
#include <QtTest>

#include "GuiTest.h"

using quillon::gui::test::RegisteredGuiTest;
using quillon::gui::test::registeredGuiTests;

namespace {

// Carries out what the class's objects left to the event loop, then reports (and removes) what
// should not have outlived the class. Returns the number of leftovers.
int clearLeftovers(const char* name) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  int leftovers = 0;
  const QWidgetList windows = QApplication::topLevelWidgets();
  for (QWidget* window : windows) {
    if (!window->isVisible()) continue;
    std::fprintf(stderr, "%s left a window open: %s \"%s\"\n", name,
                 window->metaObject()->className(), qPrintable(window->windowTitle()));
    window->close();
    ++leftovers;
  }
  while (QGuiApplication::overrideCursor()) {
    std::fprintf(stderr, "%s left an override cursor set\n", name);
    QGuiApplication::restoreOverrideCursor();
    ++leftovers;
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return leftovers;
}

// QTest's own listing ends the process after one class; for every class it is done here, in
// the same form, each function prefixed with its class.
bool isTestFunction(const QMetaMethod& method) {
  if (method.access() != QMetaMethod::Private || method.methodType() != QMetaMethod::Slot ||
      method.parameterCount() != 0 || method.returnType() != QMetaType::Void)
    return false;
  const QByteArray name = method.name();
  static const char* const kFixtures[] = {"initTestCase", "cleanupTestCase", "init", "cleanup"};
  for (const char* fixture : kFixtures)
    if (name == fixture) return false;
  return !name.endsWith("_data");
}

void printTestFunctions(const std::vector<RegisteredGuiTest>& tests) {
  for (const RegisteredGuiTest& test : tests) {
    const std::unique_ptr<QObject> object = test.create();
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i)
      if (isTestFunction(meta->method(i)))
        std::printf("%s::%s\n", test.name, meta->method(i).methodSignature().constData());
  }
}

int runClass(const RegisteredGuiTest& test, std::vector<char*> args) {
  int result = 0;
  {
    const std::unique_ptr<QObject> object = test.create();
    QTest::setMainSourcePath(test.sourceFile);
    result = QTest::qExec(object.get(), static_cast<int>(args.size()), args.data());
  }
  if (clearLeftovers(test.name) > 0 && result == 0) result = 1;
  return result;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setAttribute(Qt::AA_Use96Dpi, true);
#ifdef QT_KEYPAD_NAVIGATION
  QApplication::setNavigationMode(Qt::NavigationModeNone);
#endif

  const std::vector<RegisteredGuiTest> tests = registeredGuiTests();
  std::vector<char*> args(argv, argv + argc);  // QApplication has taken its own options out

  std::vector<RegisteredGuiTest> selected = tests;
  if (args.size() > 1 && args[1][0] != '-') {
    const char* wanted = args[1];
    const auto found = std::find_if(tests.begin(), tests.end(), [&](const RegisteredGuiTest& t) {
      return std::strcmp(t.name, wanted) == 0;
    });
    if (found == tests.end()) {
      std::fprintf(stderr, "%s: no test class %s; the classes are:\n", args[0], wanted);
      for (const RegisteredGuiTest& t : tests)
        std::fprintf(stderr, "  %s\n", t.name);
      return 2;
    }
    selected = {*found};
    args.erase(args.begin() + 1);
  }

  if (selected.size() > 1 && std::any_of(args.begin(), args.end(), [](const char* a) {
        return std::strcmp(a, "-functions") == 0;
      })) {
    printTestFunctions(selected);
    return 0;
  }

  int failed = 0;
  std::vector<std::string> failedClasses;
  for (const RegisteredGuiTest& test : selected) {
    const int result = runClass(test, args);
    if (result != 0) {
      failed += std::max(result, 1);
      failedClasses.emplace_back(test.name);
    }
  }
  if (selected.size() > 1) {
    std::printf("%zu test classes, %zu failed", selected.size(), failedClasses.size());
    for (const std::string& name : failedClasses)
      std::printf(" %s", name.c_str());
    std::printf("\n");
  }
  return std::min(failed, 127);
}
