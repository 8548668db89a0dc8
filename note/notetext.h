#pragma once

#include <QPlainTextEdit>

class Sound;

// The note's text area. The note's text breaks lines with CR LF, as it is stored and
// saved; the widget itself breaks them with LF, so the text is converted at this edge.
// It holds at most 2000 characters, counting a line break as two.
class NoteText : public QPlainTextEdit
{
    Q_OBJECT
public:
    static constexpr int maxLength = 2000;

    NoteText(Sound &sound, QWidget *parent);

    // The text a box gives back after it was given text.
    static QString asHeld(const QString &text);

    QString crlfText() const;
    // Anything beyond the limit is cut off.
    void setCrlfText(const QString &text);
    int crlfLength() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // The room left for text that replaces the selection, in CR LF characters.
    int room() const;
    // What fits of text into the room, never cutting a line break or a character in two.
    QString fitting(const QString &text) const;
    // Refuses a typed character the way the rules say; true when it was refused.
    bool refuses(int code);

    Sound &m_sound;
};
