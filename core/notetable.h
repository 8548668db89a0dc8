#pragma once

#include "core/note.h"

#include <memory>
#include <vector>

// What the program holds of one note while it runs: its values and the identity that
// follows it from one machine to another.
struct NoteEntry {
    NoteRecord record;
    QString id; // empty until the note is given one
    // Grows with every change of the values: whoever kept it knows without a look at the
    // values whether the note changed since.
    quint64 revision = 0;
    bool deleted = false;
};

// What shows a note, a window; the table owns it, so that it goes with the note.
class NoteView
{
public:
    virtual ~NoteView() = default;
};

// Every note of the run, slots 1..total, deleted ones included. A slot number is a note's
// identity for the run and is never given to another note; a deleted note keeps its entry
// (its place still pushes new notes down), without a view. The table changes only through
// the functions below, so that its counts and revisions always agree with it; the store,
// the merge, the alarms and the lists read it, never a window.
class NoteTable
{
public:
    int total() const { return m_total; }
    int deletedcount() const { return m_deletedcount; }
    int liveCount() const { return m_total - m_deletedcount; }
    // The number of slots before their notes are made: the count the store gives, then the
    // notes really found there.
    void setTotal(int total) { m_total = total; }
    // A slot at the end of the table, for a new note; returns its number.
    int addSlot() { return ++m_total; }

    // The entry of a slot; none outside 1..total or before its note is made.
    const NoteEntry *entry(int slot) const;
    // The same for a note that was not deleted.
    const NoteEntry *live(int slot) const;

    // A note comes into a slot with a view that shows it; returns what was there. A slot
    // outside 1..total takes nothing: the view given comes back.
    std::unique_ptr<NoteView> make(int slot, std::unique_ptr<NoteView> view);
    NoteView *view(int slot) const;
    // The values a note has now; a change when they differ. The time of a change is the
    // store's business, given when it looks: reading the clock at every keystroke and move
    // would cost more than the change.
    void update(int slot, const NoteRecord &record);
    void setId(int slot, const QString &id);
    // The note is deleted: it is counted so and gives up its view, which the caller
    // destroys when it can.
    std::unique_ptr<NoteView> remove(int slot);
    // The views go, before the windows they use; the entries and counts stay as they were.
    void destroyViews();

private:
    struct Slot {
        NoteEntry entry;
        std::unique_ptr<NoteView> view;
        bool made = false;
    };
    Slot *slotAt(int slot);

    std::vector<Slot> m_slots;
    int m_total = 0;
    int m_deletedcount = 0;
};
