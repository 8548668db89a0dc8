#pragma once

#include "core/language.h"
#include "core/overviewplace.h"

#include <QHash>
#include <QListWidget>
#include <functional>

// The overview's list of notes. Each item carries its note's slot number as text, its
// tag, and is found by it: once a note is deleted, positions are no longer slots.
// Labels are never edited. The keyboard reaches everything the mouse does, on the
// current item.
class OverviewList : public QListWidget
{
    Q_OBJECT
public:
    explicit OverviewList(QWidget *parent);

    QListWidgetItem *findByTag(int slot) const;
    void appendItem(int slot, const QString &text, bool shown, const QColor &colour);
    void removeByTag(int slot);
    // Image 1 for a shown note, 2 for a hidden one: a stack of notes in the note's colour,
    // washed out for a hidden one.
    void setImage(QListWidgetItem *item, bool shown);
    void setColour(QListWidgetItem *item, const QColor &colour);
    static int image(const QListWidgetItem *item);
    // The slot of the selected item, 0 when none is selected.
    int selectedTag() const;
    static int tagOf(const QListWidgetItem *item);

    // Shows the items of the notes that shows() takes, hides the others, and returns how
    // many show; the items are laid out at once. The keyboard leaves a hidden item for the
    // first one that shows.
    int showOnly(const std::function<bool(int slot)> &shows);
    // The first item that shows, in the list's order; none when none does.
    QListWidgetItem *firstShown() const;
    // A screen reader tells a hidden note's item by its description, in this language.
    void setLanguage(Language language);

    ListViewCode view() const { return m_view; }
    void setView(ListViewCode view);

signals:
    void doubleClickedOnList();
    // Any mouse button, released anywhere over the list.
    void released(Qt::MouseButton button, const QPoint &globalPos);
    // Keys on the current item: Return, Enter or Space; the menu key or Shift+F10 (with
    // where the item is); Delete.
    void bringUpAsked(int slot);
    void menuAsked(int slot, const QPoint &globalPos);
    void deleteAsked(int slot);

protected:
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int currentTag() const;
    void tellCurrentItem();
    void describe(QListWidgetItem *item) const;
    // The picture of an item as its image and colour say.
    void paint(QListWidgetItem *item);

    Language m_language = Language::English;
    ListViewCode m_view = ListViewCode::LargeIcons;
    // The pictures by colour and whether shown, shared: a thousand notes need not draw
    // them a thousand times.
    QHash<QPair<QRgb, bool>, QIcon> m_images;
    // "Hide all" changes every item: a search along the list for each would grow with the
    // square of the notes.
    QHash<int, QListWidgetItem *> m_byTag;
};
