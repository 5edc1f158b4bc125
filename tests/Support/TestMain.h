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

} // namespace Tirvelle::Test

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
