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

// A slot of the note table without a window.
class FakeNote final : public Note
{
public:
    explicit FakeNote(const QString &text)
    {
        m_record.text = text;
        m_record.left = 100;
        m_record.top = 200;
        m_record.height = designHeight;
        m_record.width = designWidth;
        m_record.visible = true;
    }
    bool isDeleted() const override { return deleted; }
    NoteRecord record() const override { return m_record; }
    NoteRecord &edit() { return m_record; }
    bool deleted = false;

private:
    NoteRecord m_record;
};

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
