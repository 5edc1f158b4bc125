#pragma once

#include <QGuiApplication>
#include <QtTest/QtTest>

namespace Tirvelle::Test {

/// Puts the process into the shared test environment: Qt's test paths, the pinned locale and
/// time zone, and the QML import path of the project's modules. Call before the application.
void prepareEnvironment();
/// After the application exists: installs the shared services' test backends and the real
/// clock as the shared one.
void prepareApplication();

/// One test class's run: creates the object and hands it to QTest::qExec.
using TestRun = int (*)(int argc, char* argv[]);
/// Adds a test class to the program under NAME (the ctest name); TIRVELLE_TEST_MAIN calls it.
bool registerTest(const char* name, TestRun run);
/// The main of a program of several test classes: runs the class argv[1] names, in the shared
/// environment, with the rest of the arguments as Qt Test's.
int runRegisteredTest(int argc, char* argv[]);

} // namespace Tirvelle::Test

#ifdef TIRVELLE_TEST_NAME
/// Like QTEST_MAIN, inside the shared test environment: registers the class with the program
/// its folder's tests are linked into (see tirvelle_add_test).
#define TIRVELLE_TEST_MAIN(TestObject)                                                             \
    namespace {                                                                                    \
    [[maybe_unused]] const bool tirvelleTestRegistered =                                           \
        Tirvelle::Test::registerTest(TIRVELLE_TEST_NAME, [](int argc, char* argv[]) {              \
            TestObject tc;                                                                         \
            QTEST_SET_MAIN_SOURCE_PATH                                                             \
            return QTest::qExec(&tc, argc, argv);                                                  \
        });                                                                                        \
    }
#else
/// Like QTEST_MAIN, inside the shared test environment.
#define TIRVELLE_TEST_MAIN(TestObject)                                                             \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        Tirvelle::Test::prepareEnvironment();                                                      \
        QGuiApplication app(argc, argv);                                                           \
        Tirvelle::Test::prepareApplication();                                                      \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
#endif
