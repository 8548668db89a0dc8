#pragma once

#include <QtTest>

// Runs the tests of an object as QtTest's own main does, and fails the test that asks the
// string table for a text it lacks: the program would show an empty caption there.
int runTests(QObject &tests, int argc, char **argv);

#define QUILLOS_TEST_MAIN_WITH(Application, TestObject)                                                                \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        Application app(argc, argv);                                                                                   \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return runTests(tc, argc, argv);                                                                               \
    }

// In place of QTEST_MAIN and QTEST_GUILESS_MAIN.
#define QUILLOS_TEST_MAIN(TestObject) QUILLOS_TEST_MAIN_WITH(QApplication, TestObject)
#define QUILLOS_TEST_GUILESS_MAIN(TestObject) QUILLOS_TEST_MAIN_WITH(QCoreApplication, TestObject)
