#pragma once

#include "note/captionhandler.h"
#include "platform/pictures.h"

#include <QAccessible>
#include <QColor>
#include <QWidget>
#include <array>

// The caption bar the program draws in place of a title bar: icon, caption text, roll and
// close buttons, in the colours of an active or inactive caption. Dragging the bar with
// the left button moves its window; the icon and buttons tell the note what was asked,
// through its CaptionHandler.
//
// The icon and the buttons are pictures the bar paints itself, not widgets of their own: a
// thousand notes would otherwise carry three thousand widgets. They still behave as
// buttons. The roll button turns round and the close button goes down and up by a change of
// picture; the bar is one stop for the keyboard that Tab and Shift+Tab walk through part by
// part (Space or Enter presses one); a screen reader finds each as a button with a name
// and a press action.
class CaptionBar : public QWidget
{
    Q_OBJECT
public:
    // The places on the bar; the buttons in the keyboard's order, left to right.
    enum class Part { Bar, Icon, Roll, Close };
    static constexpr std::array<Part, 3> buttons{Part::Icon, Part::Roll, Part::Close};

    CaptionBar(QWidget *parent, CaptionHandler &handler);

    void setColors(const QColor &back, const QColor &text);
    // Clears the bar and prints the caption at its place, right of the icon; a caption too
    // long for the room before the buttons ends in "…".
    void print(const QString &caption);
    // A rolled-up note offers to roll down, an open one to roll up.
    void showRolledUp(bool rolledUp);

    QString caption() const { return m_caption; }
    QColor textColor() const { return m_text; }
    QColor backColor() const { return m_back; }

    // What a button shows now, and where it sits on the bar; it follows the bar's right
    // edge when the bar's width changes.
    CaptionGlyph glyph(Part button) const;
    QRect partRect(Part button) const;
    // The button the keyboard is on; it counts only while the bar has the focus.
    Part focusedPart() const { return m_focused; }
    // Gives the keyboard to a button, as Tab would.
    void focusPart(Part button);

    // What a click on the button does, from the keyboard or a screen reader.
    void press(Part button);
    // The note menu, as a click on the icon opens it.
    void openMenu();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    // The buttons' spoken names follow the program's language.
    void changeEvent(QEvent *event) override;

private:
    QSize buttonSize() const;
    Part partAt(const QPoint &pos) const;
    void openMenuAt(const QPoint &global);
    void setGlyph(Part button, CaptionGlyph glyph);
    // Tells a screen reader listening of a change to one of the buttons.
    void tellScreenReaders(Part button, QAccessible::Event change);
    // Tells them that the note was rolled up or down.
    void tellFolded();

    CaptionHandler &m_handler;
    // What the held button was pressed on; the bar keeps the pointer until it goes up.
    Part m_pressed = Part::Bar;
    Part m_focused = Part::Icon;
    // The pointer's last place on the screen, in pixels, while the bar is dragged.
    int lastx = 0;
    int lasty = 0;
    QString m_caption;
    QColor m_back{0x00, 0x00, 0x80};
    QColor m_text{0xFF, 0xFF, 0xFF};
    std::array<CaptionGlyph, buttons.size()> m_glyphs{CaptionGlyph::NoteIcon, CaptionGlyph::RollUp,
                                                      CaptionGlyph::CloseRaised};
};
