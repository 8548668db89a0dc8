#pragma once

#include "core/language.h"
#include "core/notesearch.h"

#include <QHash>
#include <QObject>

class OverviewList;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QWidget;

// The search above the overview's list: what is typed there leaves in the list only the
// notes whose text holds every word of it. Each note's text is folded once, as it is told
// here, so that a key costs a look at each note's folded text and no more.
// On the box, Return asks for the first note left and Down takes the keyboard into the
// list; how many notes are left shows beside the box, as a notice a screen reader says as
// it changes, and is the box's description, read with the box.
// The box and the count are the window's own controls, side by side in row(), so that a
// screen reader finds them beside the tool bar and the list.
class OverviewSearch : public QObject
{
    Q_OBJECT
public:
    OverviewSearch(OverviewList &list, QWidget *window);

    // For the window's layout, which takes it.
    QHBoxLayout *row() const { return m_row; }

    // The text of the note of a slot, as it is now; its item shows or goes by it.
    void setNoteText(int slot, const QString &text);
    void forget(int slot);

    // Takes the keyboard, with what the box holds chosen, so that typing replaces it;
    // text, when there is one, replaces it first.
    void find(const QString &text);
    // Empties the box, and tells whether it held anything.
    bool clear();
    QLineEdit *box() const { return m_box; }
    void setLanguage(Language language);

signals:
    // Return on the box: the note of the first item left is to come up.
    void firstMatchChosen(int slot);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void search(const QString &typed);
    void filter();
    bool shows(int slot) const;
    void tellCount(int shown);
    void chooseFirstMatch();
    void enterList();
    bool takesFocusPlainly(const QEvent *event);

    OverviewList &m_list;
    QLineEdit *m_box;
    QLabel *m_count;
    QHBoxLayout *m_row;
    Language m_language = Language::English;
    NoteSearch m_search;
    QHash<int, QString> m_folded;
};
