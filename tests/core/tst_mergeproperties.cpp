#include "core/notemerge.h"
#include "support/testmain.h"

#include <QtTest>
#include <rapidcheck.h>

// Two machines share a store through a sync tool that sometimes keeps one side's file and
// leaves the other's as a conflict copy, sometimes drops a change, and sometimes meets an
// older program that writes no identities. Each machine makes, edits and deletes notes and
// merges what it finds. Every note and every edit carries a mark of its own; at the end,
// after both have merged everything, a ledger of the marks says what must be there.

namespace {

const QDateTime t0(QDate(2027, 1, 1), QTime(0, 0), Qt::UTC);

enum class Op { Make, Edit, Move, Delete, Save, Clobber, MergeCopies, DropChange, OlderProgram, Count };

struct Step {
    Step(int op, int machine, int pick)
        : op(Op(op))
        , machine(machine)
        , pick(pick)
    {
    }
    Op op;
    int machine;
    int pick;
};

// How a failing scenario is shown: "Save@1" is machine 1 saving.
void showValue(const Step &step, std::ostream &os)
{
    static const char *const names[] = {"Make",    "Edit",        "Move",       "Delete",      "Save",
                                        "Clobber", "MergeCopies", "DropChange", "OlderProgram"};
    os << names[int(step.op)] << '@' << step.machine << '/' << step.pick;
}

struct Machine {
    NoteSet here;
    NoteSet base;
    NoteSet written;
};

struct Deletion {
    QString id;
    int time;
    QString text;
};

struct Mark {
    QString id;
    int time;
    QString text; // of the version the mark was made in
};

QStringList words(const QString &text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

class World
{
public:
    void run(const Step &step)
    {
        ++m_clock;
        Machine &m = m_machines[step.machine];
        switch (step.op) {
        case Op::Make:
            make(m);
            break;
        case Op::Edit:
            edit(m.here, step.pick);
            break;
        case Op::Move:
            move(m.here, step.pick);
            break;
        case Op::Delete:
            remove(m, step.pick);
            break;
        case Op::Save:
            save(m);
            break;
        case Op::Clobber:
            clobber(m);
            break;
        case Op::MergeCopies:
            mergeCopies(m);
            break;
        case Op::DropChange:
            dropChange(step.pick);
            break;
        case Op::OlderProgram:
            olderProgram(step.pick);
            break;
        case Op::Count:
            break;
        }
    }

    // Both machines merge everything until nothing changes any more.
    void settle()
    {
        for (int round = 0; round < 3; ++round)
            for (Machine &m : m_machines) {
                ++m_clock;
                mergeCopies(m);
                save(m);
            }
    }

    void checkConverged() const
    {
        RC_ASSERT(notes(m_machines[0].here) == notes(m_machines[1].here));
        RC_ASSERT(notes(m_machines[0].here) == notes(m_store));
        for (const Machine &m : m_machines) {
            const MergeResult again = mergeNotes(m.base, m.written, m.here, m_store, now());
            RC_ASSERT(!again.changesHere());
            RC_ASSERT(again.doubled == 0);
        }
    }

    void checkLedger() const
    {
        const NoteSet &final = m_machines[0].here;
        QSet<QString> texts;
        QSet<QString> present;
        QMap<QString, int> changed; // the last mark in each note's text, by identity
        for (const StoredNote &note : final.notes) {
            RC_ASSERT(!texts.contains(note.record.text)); // no text twice
            texts.insert(note.record.text);
            int &last = changed[note.id];
            for (const QString &word : words(note.record.text))
                last = std::max(last, m_marks.value(word).time);
            for (const QString &word : words(note.record.text))
                present.insert(word);
        }
        for (auto it = m_marks.begin(); it != m_marks.end(); ++it) {
            if (present.contains(it.key()) || m_droppedByTheTool.contains(it.key()))
                continue;
            // Gone only through a deletion later than the change, or of a note that held it. A
            // note kept twice is deleted in either of its copies: marks are added at the end,
            // so a version made from the one deleted begins with its text.
            const bool excused = std::any_of(m_deletions.begin(), m_deletions.end(), [&](const Deletion &d) {
                const bool later = d.time > it->time;
                return (later && (d.id == it->id || it->text.startsWith(d.text + QLatin1Char(' '))))
                       || words(d.text).contains(it.key());
            });
            if (!excused)
                RC_FAIL(("lost " + it.key() + " of " + it->id).toStdString());
        }
        // A note deleted is back only with nothing in it changed since; an edit of its text
        // may have been made under the identity of the note a copy was made from.
        for (const Deletion &d : m_deletions)
            if (m_lastChange.value(d.id) < d.time && changed.contains(d.id) && changed.value(d.id) < d.time)
                RC_FAIL(("brought back " + d.id).toStdString());
    }

private:
    QDateTime now() const { return t0.addSecs(m_clock); }

    static QStringList notes(const NoteSet &set)
    {
        QStringList items;
        for (const StoredNote &note : set.notes)
            items.append(note.id + QLatin1Char(':') + note.record.text);
        items.sort();
        return items;
    }

    // The text `before` with a new mark, made in note `id`.
    QString newMark(const QString &id, const QString &before = {})
    {
        const QString mark = QStringLiteral("m%1").arg(m_marks.size());
        const QString text = before.isEmpty() ? mark : before + QLatin1Char(' ') + mark;
        m_marks.insert(mark, {id, m_clock, text});
        m_lastChange.insert(id, m_clock);
        return text;
    }

    void make(Machine &m)
    {
        StoredNote note;
        note.id = QStringLiteral("n%1").arg(m_marks.size());
        note.stamp = now();
        note.record.text = newMark(note.id);
        m.here.notes.push_back(note);
    }

    // As the program does, a machine keeps the values of the version a note was made from.
    void madeAnew(NoteSet &set, StoredNote &note) const
    {
        if (!note.id.isEmpty())
            set.earlier.insert(note.version(), note.record);
        note.history.prepend(note.version());
        note.history.resize(std::min<qsizetype>(note.history.size(), historyKept));
        note.stamp = now();
    }

    // An older program edits a note that lost its identity: the mark is the note's all the same.
    void edit(NoteSet &set, int pick, const QStringList &origins = {})
    {
        if (set.notes.empty())
            return;
        const std::size_t at = std::size_t(pick) % set.notes.size();
        StoredNote &note = set.notes[at];
        madeAnew(set, note);
        note.record.text = newMark(note.id.isEmpty() ? origins.value(qsizetype(at)) : note.id, note.record.text);
    }

    // A change of another part than the text: merged part by part with a text changed apart,
    // and as much a change that outlives an earlier deletion as an edit.
    void move(NoteSet &set, int pick)
    {
        if (set.notes.empty())
            return;
        StoredNote &note = set.notes[std::size_t(pick) % set.notes.size()];
        madeAnew(set, note);
        note.record.left = note.record.left.value_or(0) + 15;
        m_lastChange.insert(note.id, m_clock);
    }

    void remove(Machine &m, int pick)
    {
        if (m.here.notes.empty())
            return;
        const auto at = m.here.notes.begin() + pick % int(m.here.notes.size());
        m_deletions.push_back({at->id, m_clock, at->record.text});
        m.here.deleted.insert(at->id, now());
        m.here.notes.erase(at);
    }

    void merge(Machine &m, const NoteSet &outside, Outside from = Outside::Store)
    {
        QHash<QString, NoteRecord> earlier = std::move(m.here.earlier);
        m.here = mergeNotes(m.base, m.written, m.here, outside, now(), from).merged;
        m.here.earlier = std::move(earlier);
    }

    // "save all": what is there is merged first, then written.
    void save(Machine &m)
    {
        merge(m, m_store);
        m.base = m_store;
        write(m);
    }

    void write(Machine &m)
    {
        m_olderStores.push_back(m_store);
        m_store = m.here;
        m.written = m.here;
    }

    // The machine wrote while the other's change was on its way: the tool keeps this one's
    // file and the other as a conflict copy.
    void clobber(Machine &m)
    {
        m_copies.push_back(m_store);
        write(m);
    }

    void mergeCopies(Machine &m)
    {
        for (const NoteSet &copy : std::exchange(m_copies, {}))
            merge(m, copy, Outside::ConflictCopy);
    }

    // The tool lost the last change: an older file is back. What no machine had read of
    // the file it lost is the tool's loss.
    void dropChange(int pick)
    {
        if (m_olderStores.empty())
            return;
        QSet<QString> held;
        for (const Machine &m : m_machines)
            for (const StoredNote &note : m.here.notes)
                for (const QString &word : words(note.record.text))
                    held.insert(word);
        for (const StoredNote &note : m_store.notes)
            for (const QString &word : words(note.record.text))
                if (!held.contains(word))
                    m_droppedByTheTool.insert(word);
        m_store = m_olderStores[std::size_t(pick) % m_olderStores.size()];
    }

    // A program that keeps no identities, stamps or deletions changes a note and writes.
    void olderProgram(int pick)
    {
        QStringList origins;
        for (const StoredNote &note : m_store.notes)
            origins.append(note.id.isEmpty() ? m_origins.value(origins.size()) : note.id);
        m_origins = origins;
        edit(m_store, pick, m_origins);
        for (StoredNote &note : m_store.notes)
            note = {QString(), QDateTime(), note.record, {}};
        m_store.deleted.clear();
        m_olderStores.push_back(m_store);
    }

    Machine m_machines[2];
    NoteSet m_store;
    std::vector<NoteSet> m_olderStores;
    std::vector<NoteSet> m_copies;
    int m_clock = 0;
    QMap<QString, Mark> m_marks;
    QMap<QString, int> m_lastChange;
    std::vector<Deletion> m_deletions;
    QSet<QString> m_droppedByTheTool;
    QStringList m_origins; // the identities the notes an older program wrote had before
};

// A note an older program wrote, moved on a machine that gave it an identity from its
// values, is not known as the note it was where it kept its identity: the scenarios with
// an older program move no note.
rc::Gen<std::vector<Step>> scenarios(bool withOlderProgram)
{
    std::vector<int> ops;
    for (int op = 0; op < int(Op::Count); ++op)
        if (Op(op) != (withOlderProgram ? Op::Move : Op::OlderProgram))
            ops.push_back(op);
    return rc::gen::container<std::vector<Step>>(
        rc::gen::construct<Step>(rc::gen::elementOf(ops), rc::gen::inRange(0, 2), rc::gen::inRange(0, 1000)));
}

bool holds(const char *name, bool withOlderProgram)
{
    return rc::check(name, [=] {
        World world;
        for (const Step &step : *scenarios(withOlderProgram))
            world.run(step);
        world.settle();
        world.checkConverged();
        world.checkLedger();
    });
}

} // namespace

class tst_mergeproperties : public QObject
{
    Q_OBJECT
private slots:
    void twoMachinesLoseNothingAndEndAlike() { QVERIFY(holds("two machines", false)); }
    void anOlderProgramMultipliesNothing() { QVERIFY(holds("two machines and an older program", true)); }
};

QUILLOS_TEST_GUILESS_MAIN(tst_mergeproperties)
#include "tst_mergeproperties.moc"
