/*
 * Runs an import: takeNewNotes() picks notes from the stores with the help of the history, the
 * caller's add receives each one, and the outcome's lines come back as one text.
 */
#include "import/notesimport.h"

#include "core/appstate.h"
#include "core/clock.h"
#include "core/import/importhistory.h"
#include "core/settingsstore.h"
#include "core/storesync.h"

QString importNotes(AppState &state, const QList<FoundStore> &stores,
                    const std::function<void(const NoteRecord &)> &add)
{
    ImportHistory history(StoreSync::defaultStateFolder(), state.store.fileName());
    const ImportOutcome outcome = takeNewNotes(stores, history, state.clock.now().date(), state.settings.language());
    for (const NoteRecord &record : outcome.added)
        add(record);
    // When nothing was added, no change is counted and the history is not saved, but the lines are
    // still returned.
    if (!outcome.added.isEmpty()) {
        state.changed();
        history.save();
    }
    return outcome.lines.join(QLatin1Char('\n'));
}

QList<FoundStore> storesToImport(const QString &path)
{
    if (path.isEmpty())
        return findPeerStores(UserFolders::fromEnvironment());
    return {{path, readStoreAt(path)}};
}
