#pragma once

#include <QWidget>

class AppState;
class frmmain;
class OverviewList;
class QAction;
class QMenu;
class QToolBar;

// The overview: every live note as an item with its caption text and a picture that
// tells whether it is shown. Made once at start-up and kept to the end; closing it only
// hides it, after storing its place, size and view.
class frmoverview : public QWidget
{
    Q_OBJECT
public:
    frmoverview(AppState &state, frmmain &main);

    // What the rest of the program does to a note's item, found by the note's slot.
    // A slot without an item is left alone.
    void appendItem(int slot, const QString &text, bool shown = true);
    void setShownImage(int slot, bool shown);
    void setItemText(int slot, const QString &text);
    void removeItem(int slot);

    // The tool bar's buttons by position, 1 to 5, the two separators included.
    QAction *button(int index) const;
    // A "Quillos" button after them that opens `menu`, for when there is no tray to open it.
    void addMenuButton(QMenu *menu);

protected:
    // The window's close box and the shut-down both end up here.
    void closeEvent(QCloseEvent *event) override;

private:
    void buildToolBar();
    void labelInLanguage();
    void toggleFromTray();
    void doubleClicked();
    void mouseReleased(Qt::MouseButton button, const QPoint &globalPos);

    AppState &m_state;
    frmmain &m_main;
    QToolBar *m_toolbar1;
    OverviewList *m_listView1;
};
