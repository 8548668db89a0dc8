#pragma once

#include "core/import/peerstores.h"

#include <QString>
#include <functional>

class AppState;
struct NoteRecord;

// Adds the notes of the stores that were not imported before, each through add (the way a
// note that came from elsewhere is added, beside the notes there), remembers them, and
// counts them as a change that "save all" writes. Returns what it took, a line a store.
QString importNotes(AppState &state, const QList<FoundStore> &stores,
                    const std::function<void(const NoteRecord &)> &add);

// What "--import PATH" reads: the store at the path, or every store found when none is given.
QList<FoundStore> storesToImport(const QString &path);
