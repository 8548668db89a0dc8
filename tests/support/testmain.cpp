#include "support/testmain.h"

namespace {

// QtTest's own handler, which logs every message into the test's output.
QtMessageHandler testLog = nullptr;

void failOnMissingText(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    testLog(type, context, message);
    if (qstrcmp(context.category, "quillos.texts.missing") == 0)
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
}

} // namespace

int runTests(QObject &tests, int argc, char **argv)
{
    // QtTest puts its handler in place as it starts and keeps no chain: ours goes after it.
    // Dates in the stored forms, whatever the machine's locale, unless a test picks one.
    QLocale::setDefault(QLocale::c());
    QTest::qInit(&tests, argc, argv);
    testLog = qInstallMessageHandler(failOnMissingText);
    const int failed = QTest::qRun();
    qInstallMessageHandler(testLog);
    QTest::qCleanup();
    return failed;
}
