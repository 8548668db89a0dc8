/*
 * Stands in for the user and sets up program state, so that tests run without dialogs or note
 * windows. Each scripted question is recorded first and then answered from the front of its list,
 * with a fixed reply once that list is empty.
 */
#include "support/fakes.h"

#include <utility>

Answer ScriptedQuestions::ask(const Question &question)
{
    asked.append(question);
    if (!answers.isEmpty())
        return answers.takeFirst();
    return question.kind == Question::Kind::YesNo ? Answer::No : Answer::Ok;
}

std::optional<QString> ScriptedQuestions::askSaveFileName(const SaveFileQuestion &question)
{
    savesAsked.append(question);
    if (fileNames.isEmpty())
        return std::nullopt;
    return fileNames.takeFirst();
}

std::optional<QString> ScriptedQuestions::askFolder(const FolderQuestion &question)
{
    foldersAsked.append(question);
    if (folders.isEmpty())
        return std::nullopt;
    return folders.takeFirst();
}

namespace {
// Tests meet the program running, unless they set another phase.
std::unique_ptr<AppState> runningState(SettingsStore &store, Clock &clock, Questions &questions, Sound &sound)
{
    auto state = std::make_unique<AppState>(store, clock, questions, sound);
    state->phase = AppState::Phase::Running;
    return state;
}
} // namespace

// Members are made in the order they are declared, so the store, clock, questions and sound exist
// before the state that is given them.
TestState::TestState()
    : iniPath(dir.filePath(QStringLiteral("quillo32.ini")))
    , store(std::make_unique<SettingsStore>(iniPath))
    , state(runningState(*store, clock, questions, sound))
{
}

// The store is replaced first because the new state is built on it. Clock, questions and sound
// carry over, with what they have recorded.
SettingsStore &TestState::reopen()
{
    m_earlierStores.push_back(std::exchange(store, std::make_unique<SettingsStore>(iniPath)));
    m_earlierStates.push_back(std::exchange(state, runningState(*store, clock, questions, sound)));
    return *store;
}

NoteRecord fakeRecord(const QString &text)
{
    NoteRecord record;
    record.text = text;
    record.left = 100;
    record.top = 200;
    record.height = designHeight;
    record.width = designWidth;
    record.visible = true;
    return record;
}

int makeNote(NoteTable &notes, const NoteRecord &record, int slot)
{
    // Slot 0 means that none was given.
    if (slot == 0)
        slot = notes.addSlot();
    notes.make(slot, nullptr);
    notes.update(slot, record);
    return slot;
}

void editText(NoteTable &notes, int slot, const QString &text)
{
    // update takes a whole record, so the other fields are copied along. The slot must already
    // hold a note.
    NoteRecord record = notes.entry(slot)->record;
    record.text = text;
    notes.update(slot, record);
}
