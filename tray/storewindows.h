#pragma once

#include "core/storesync.h"

class AppState;
class frmmain;

// The notes on the screen follow what changed in the store outside: a note takes over its
// new record, one deleted elsewhere goes, one made elsewhere comes; the tray tells of it.
class StoreWindows final : public NoteWindows
{
public:
    StoreWindows(AppState &state, frmmain &main);

    void takeOver(int slot, const NoteRecord &record) override;
    void remove(int slot) override;
    int add(const NoteRecord &record) override;
    void tell(const QString &message) override;

private:
    AppState &m_state;
    frmmain &m_main;
};
