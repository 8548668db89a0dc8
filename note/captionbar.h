#pragma once

#include <QColor>
#include <QWidget>

// A small picture on the caption bar that the program draws itself: the note's icon and
// the roll and close buttons.
class CaptionImage : public QWidget
{
    Q_OBJECT
public:
    enum class Glyph { NoteIcon, RollUp, RollDown, CloseRaised, ClosePressed };
    CaptionImage(Glyph glyph, const char *name, const QString &accessibleName, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Glyph m_glyph;
};

// The caption bar the program draws in place of a title bar: icon, caption text, roll and
// close buttons, in the colours of an active or inactive caption.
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
    QColor backColor() const { return m_back; }
    QColor textColor() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_caption;
    QColor m_back{0x00, 0x00, 0x80};
    QColor m_text{0xFF, 0xFF, 0xFF};
    CaptionImage *m_rollUp;
    CaptionImage *m_rollDown;
    CaptionImage *m_closePressed;
    CaptionImage *m_close;
};
