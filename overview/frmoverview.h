#pragma once

#include "core/settingstexts.h"

#include <QWidget>

class AppState;
class OverviewList;
class OverviewSearch;
class QAction;
class QColor;
class QMenu;
class QToolBar;

// The overview: every live note as an item with its caption text and a picture that
// tells whether it is shown. Made the first time it is wanted and kept to the end;
// closing it only hides it, after storing its place, size and view. What the user asks
// of a note here is told through the signals.
class frmoverview : public QWidget
{
    Q_OBJECT
public:
    explicit frmoverview(AppState &state);

    // What the rest of the program does to a note's item, found by the note's slot.
    // A slot without an item is left alone. The item's picture takes the colour of the
    // note's text background.
    void appendItem(int slot, const QString &text, const QColor &colour, bool shown = true);
    void setShownImage(int slot, bool shown);
    void setItemColour(int slot, const QColor &colour);
    void setItemText(int slot, const QString &text);
    void removeItem(int slot);

    // The tool bar's buttons by position, 1 to 5, the two separators included.
    QAction *button(int index) const;
    // A "Quillos" button after them that opens `menu`, the tray menu: not every tray can
    // be reached by keyboard, and there may be none.
    void addMenuButton(QMenu *menu);

    // Shows the window, or hides it when it shows.
    void toggle();
    // Brings the window up with the keyboard in its search, which text replaces when given.
    void findNotes(const QString &text = {});
    // The caption and the tool tips that a language picked in the settings changes.
    OverviewTexts texts() const;
    void setTexts(const OverviewTexts &texts);
    // What a screen reader is told of the items, and the words of "recently deleted", in a
    // language picked in the settings.
    void describeItemsIn(Language language);

signals:
    void newNoteRequested();
    // An item was double-clicked: its note is to be shown or hidden.
    void showOrHideRequested(int slot);
    // An item was clicked or a key pressed on it: its note becomes the active note.
    void noteChosen(int slot);
    void noteMenuRequested(const QPoint &globalPos);
    // Return or Space on an item: its note is to come up, shown if it was hidden.
    void bringUpRequested(int slot);
    // Delete on an item: the active note is to be deleted, as its own menu would.
    void deleteRequested();
    // The tool bar's "recently deleted": the notes deleted of late are to be listed.
    void recentlyDeletedRequested();
    // The window has closed, which only hides it.
    void closed();

protected:
    // The window's close box and the shut-down both end up here.
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildToolBar();
    void connectKeys();
    void orderTabs();
    void nameOverflowButton();
    void labelInLanguage();
    void doubleClicked();
    void bringUp(int slot);
    void mouseReleased(Qt::MouseButton button, const QPoint &globalPos);
    QString noteText(int slot) const;

    AppState &m_state;
    QToolBar *m_toolbar1;
    QAction *m_recentlyDeleted = nullptr;
    OverviewList *m_listView1;
    OverviewSearch *m_search;
};
