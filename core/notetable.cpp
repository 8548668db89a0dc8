/*
 * Keeps the notes of a run in a vector indexed by slot number, so element 0 stays unused. Slots
 * are allocated on the first change that needs them; the reading functions never grow the vector
 * and give null for a slot not yet there.
 */
#include "core/notetable.h"

NoteTable::Slot *NoteTable::slotAt(int slot)
{
    if (slot < 1 || slot > m_total)
        return nullptr;
    // Room for every slot at once: the notes load one after the other into a table of known size.
    if (m_slots.size() < static_cast<std::size_t>(m_total) + 1)
        m_slots.resize(static_cast<std::size_t>(m_total) + 1);
    // The pointer holds only until the vector next grows.
    return &m_slots[static_cast<std::size_t>(slot)];
}

const NoteEntry *NoteTable::entry(int slot) const
{
    if (slot < 1 || slot > m_total || static_cast<std::size_t>(slot) >= m_slots.size())
        return nullptr;
    const Slot &held = m_slots[static_cast<std::size_t>(slot)];
    return held.made ? &held.entry : nullptr;
}

const NoteEntry *NoteTable::live(int slot) const
{
    const NoteEntry *found = entry(slot);
    return found && !found->deleted ? found : nullptr;
}

std::unique_ptr<NoteView> NoteTable::make(int slot, std::unique_ptr<NoteView> view)
{
    Slot *held = slotAt(slot);
    if (!held)
        return view;
    held->made = true;
    // The swap leaves any earlier view in the parameter, so the caller decides when it is
    // destroyed.
    std::swap(held->view, view);
    return view;
}

NoteView *NoteTable::view(int slot) const
{
    if (slot < 1 || static_cast<std::size_t>(slot) >= m_slots.size())
        return nullptr;
    return m_slots[static_cast<std::size_t>(slot)].view.get();
}

void NoteTable::update(int slot, const NoteRecord &record)
{
    Slot *held = slotAt(slot);
    // An equal record leaves the revision alone, so a revision someone kept still stands for the
    // same values.
    if (!held || !held->made || held->entry.deleted || held->entry.record == record)
        return;
    held->entry.record = record;
    ++held->entry.revision;
}

void NoteTable::setId(int slot, const QString &id)
{
    if (Slot *held = slotAt(slot))
        held->entry.id = id;
}

std::unique_ptr<NoteView> NoteTable::remove(int slot)
{
    Slot *held = slotAt(slot);
    // A second removal ends here, which keeps a note from being counted as deleted twice.
    if (!held || !held->made || held->entry.deleted)
        return nullptr;
    held->entry.deleted = true;
    // Only its place is asked for from now on; a run deletes notes by the thousand.
    held->entry.record.text.clear();
    ++m_deletedcount;
    return std::move(held->view);
}

void NoteTable::destroyViews()
{
    for (Slot &held : m_slots)
        held.view.reset();
}
