#pragma once

#include "platform/pictures.h"

#include <QColor>
#include <QIcon>
#include <QWidget>

// A small picture on the caption bar that the program draws itself: the note's icon and
// the roll and close buttons. The bar takes their clicks; the roll button turns round and
// the close button goes down and up by a change of picture. The icon and the buttons are
// buttons to the keyboard (Tab, then Space or Enter) and to screen readers (a button with
// a name and a press action).
class CaptionImage : public QWidget
{
    Q_OBJECT
public:
    using Glyph = CaptionGlyph;
    CaptionImage(Glyph glyph, const char *name, QWidget *parent);

    Glyph glyph() const { return m_glyph; }
    void setGlyph(Glyph glyph);

protected:
    void paintEvent(QPaintEvent *event) override;
    // Its spoken name follows the program's language.
    void changeEvent(QEvent *event) override;

private:
    void showGlyph();

    Glyph m_glyph;
    QIcon m_picture;
};

// The caption bar the program draws in place of a title bar: icon, caption text, roll and
// close buttons, in the colours of an active or inactive caption. Dragging the bar with
// the left button moves its window; the icon and buttons tell the note what was asked.
class CaptionBar : public QWidget
{
    Q_OBJECT
public:
    explicit CaptionBar(QWidget *parent);

    void setColors(const QColor &back, const QColor &text);
    // Clears the bar and prints the caption at its place, right of the icon.
    void print(const QString &caption);
    // The buttons sit at the bar's right edge, so they move whenever its width changes.
    void placeButtons();
    // A rolled-up note offers to roll down, an open one to roll up.
    void showRolledUp(bool rolledUp);

    QString caption() const { return m_caption; }
    QColor textColor() const { return m_text; }

    // What a click on the image does, from the keyboard or a screen reader.
    void press(CaptionImage *image);
    // The note menu, as a click on the icon opens it.
    void openMenu();

signals:
    // A press and release on the bar itself, also at the end of a drag.
    void clicked();
    // 0: roll up, 1: roll down.
    void rollClicked(int index);
    // The close button went up over itself.
    void closeReleased();
    void iconPressed();
    // The user moves the window by the bar.
    void dragged();
    // The icon was clicked with the left button (the menu opens at the pointer), or pressed
    // from the keyboard (the menu opens below the icon).
    void menuRequested(const QPoint &at);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum class Part { Bar, Icon, Roll, Close };
    Part partAt(const QPoint &pos) const;

    // What the held button was pressed on; the bar keeps the pointer until it goes up.
    Part m_pressed = Part::Bar;
    // The pointer's last place on the screen, in pixels, while the bar is dragged.
    int lastx = 0;
    int lasty = 0;
    CaptionImage *m_icon;
    QString m_caption;
    QColor m_back{0x00, 0x00, 0x80};
    QColor m_text{0xFF, 0xFF, 0xFF};
    CaptionImage *m_roll;
    CaptionImage *m_close;
};
