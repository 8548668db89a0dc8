#pragma once

#include "core/appstate.h"
#include "core/clock.h"
#include "core/note.h"
#include "core/questions.h"
#include "core/settingsstore.h"
#include "core/sound.h"

#include <QList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

class ManualClock final : public Clock
{
public:
    QDateTime now() const override { return time; }
    QDateTime time = QDateTime(QDate(2026, 12, 13), QTime(12, 0));
};

// Answers questions from a script and remembers what was asked.
class ScriptedQuestions final : public Questions
{
public:
    Answer ask(const Question &question) override;
    QList<Question> asked;
    QList<Answer> answers; // taken in order; No (or OK) once they run out
    std::optional<QString> askSaveFileName(const SaveFileQuestion &question) override;
    QList<SaveFileQuestion> savesAsked;
    QList<QString> fileNames; // taken in order; cancelled once they run out
    std::optional<QString> askFolder(const FolderQuestion &question) override;
    QList<FolderQuestion> foldersAsked;
    QList<QString> folders; // taken in order; cancelled once they run out
};

// A note as the table holds it without a window: the store's side of the tests.
NoteRecord fakeRecord(const QString &text);
// Makes the note of a slot, a new one at the end where none is given; returns its slot.
int makeNote(NoteTable &notes, const NoteRecord &record, int slot = 0);
// Changes a note's text as its window would tell it.
void editText(NoteTable &notes, int slot, const QString &text);

class FakeSound final : public Sound
{
public:
    int waveDeviceCount() override { return devices; }
    void beep() override { ++beeps; }
    void playwave(const QString &file, int flags) override { played.append({file, flags}); }
    // The sound played once comes to its end.
    void finish() { emit finished(); }
    int devices = 1;
    int beeps = 0;
    QList<QPair<QString, int>> played;
};

// A fresh program state over a store in a temporary folder.
struct TestState {
    TestState();
    // Reopens the store from its file, as the next run of the program would.
    SettingsStore &reopen();

    QTemporaryDir dir;
    QString iniPath;
    std::unique_ptr<SettingsStore> store;
    ManualClock clock;
    ScriptedQuestions questions;
    FakeSound sound;
    std::unique_ptr<AppState> state;

private:
    // What reopen replaced: windows of the earlier run may still refer to it.
    std::vector<std::unique_ptr<SettingsStore>> m_earlierStores;
    std::vector<std::unique_ptr<AppState>> m_earlierStates;
};
