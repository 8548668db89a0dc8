#include "core/lifecycle.h"
#include "core/notestore.h"
#include "core/settings.h"
#include "support/fakes.h"
#include "support/testmain.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>
#include <csignal>

// Whether a store survives the program being killed in the middle of "save all": a
// writer process saves many notes again and again, each save a new generation, until it
// is killed at a random moment; the store it leaves must hold one whole generation.

namespace {

constexpr int noteCount = 200;
constexpr int rounds = 20;

// The generation a save wrote into a note's text or a setting.
int generationOf(const QString &text)
{
    return text.section(QLatin1Char('/'), 0, 0).toInt();
}

struct StoreUnderTest {
    explicit StoreUnderTest(const QString &iniPath)
        : store(iniPath)
        , state(store, clock, questions, sound)
    {
        LoadSettings(state);
    }
    SettingsStore store;
    ManualClock clock;
    ScriptedQuestions questions;
    FakeSound sound;
    AppState state;
};

// The writer: saves generation after generation, telling each one once it is written.
int writeUntilKilled(const QString &iniPath)
{
    StoreUnderTest s(iniPath);
    int generation = generationOf(s.state.settings.wave());
    s.state.notes.setTotal(noteCount);
    QTextStream out(stdout);
    for (;;) {
        ++generation;
        const QString mark = QString::number(generation) + QLatin1Char('/');
        s.state.settings.setWave(mark);
        for (int slot = 1; slot <= noteCount; ++slot) {
            NoteRecord record;
            record.text = mark + QString::number(slot) + QString(1500, QLatin1Char('q'));
            record.left = slot;
            makeNote(s.state.notes, record, slot);
        }
        if (!saveAll(s.state))
            return 1;
        out << generation << Qt::endl;
    }
}

} // namespace

class tst_killsave : public QObject
{
    Q_OBJECT
private slots:
    void killedSaveLeavesOneWholeStore();
};

void tst_killsave::killedSaveLeavesOneWholeStore()
{
    QTemporaryDir dir;
    const QString iniPath = dir.filePath(QStringLiteral("quillo32.ini"));
    int saved = 0; // the last generation a writer reported written
    for (int round = 0; round < rounds; ++round) {
        QProcess writer;
        writer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--write"), iniPath});
        QVERIFY(writer.waitForStarted());
        QTest::qWait(QRandomGenerator::global()->bounded(30, 250));
        ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
        QVERIFY(writer.waitForFinished());
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
        const QStringList reported =
            QString::fromLatin1(writer.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        if (!reported.isEmpty())
            saved = reported.last().toInt();

        StoreUnderTest after(iniPath);
        if (saved == 0 && !QFile::exists(iniPath))
            continue; // killed before the first save was written
        const int generation = generationOf(after.state.settings.wave());
        // The save under way when the kill came may have been written whole, or not at all.
        QVERIFY2(generation == saved || generation == saved + 1,
                 qPrintable(QStringLiteral("stored %1, last reported %2").arg(generation).arg(saved)));
        QCOMPARE(after.state.notes.total(), noteCount);
        const QList<int> positions = storedNotePositions(after.store, noteCount);
        QCOMPARE(positions.size(), noteCount);
        for (int position : positions) {
            const NoteRecord note = readNote(after.store, position);
            QCOMPARE(generationOf(note.text), generation);
            QCOMPARE(note.left.value_or(0), double(position));
        }
        saved = generation;
    }
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--write") == 0)
        return writeUntilKilled(QString::fromLocal8Bit(argv[2]));
    tst_killsave test;
    return runTests(test, argc, argv);
}

#include "tst_killsave.moc"
