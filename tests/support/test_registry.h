#pragma once

#include <QApplication>
#include <QTest>

#include <memory>

// The tests are linked into one executable; each file registers its test
// class under the file's name, and the executable runs the one its first
// argument names ("pdv_tests tst_json_reader -v2"). So every test still runs
// in a process of its own, as under QTEST_MAIN.
namespace TestRegistry {

enum class Application { Widgets, Core, None };

using Runner = int (*)(int &argc, char **argv);

bool add(const char *file, Runner runner);
int run(int argc, char **argv);

// What QTEST_MAIN and its kin do, for one class.
template <typename TestObject, Application kind>
int runTest(int &argc, char **argv)
{
    QTest::Internal::callInitMain<TestObject>();
    std::unique_ptr<QCoreApplication> application;
    if constexpr (kind == Application::Widgets)
        application = std::make_unique<QApplication>(argc, argv);
    else if constexpr (kind == Application::Core)
        application = std::make_unique<QCoreApplication>(argc, argv);
    if (application)
        application->setAttribute(Qt::AA_Use96Dpi, true);
    TestObject test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace TestRegistry

#define PDV_TEST_REGISTER(TestObject, kind)                                                                   \
    namespace {                                                                                               \
    [[maybe_unused]] const bool registered##TestObject =                                                      \
        TestRegistry::add(__FILE__, &TestRegistry::runTest<TestObject, TestRegistry::Application::kind>);    \
    }

// In place of QTEST_MAIN, QTEST_GUILESS_MAIN and QTEST_APPLESS_MAIN.
#define PDV_TEST_MAIN(TestObject) PDV_TEST_REGISTER(TestObject, Widgets)
#define PDV_TEST_GUILESS_MAIN(TestObject) PDV_TEST_REGISTER(TestObject, Core)
#define PDV_TEST_APPLESS_MAIN(TestObject) PDV_TEST_REGISTER(TestObject, None)
