#pragma once

#include <QPlainTextEdit>

#include <optional>

class Settings;
class Sound;
struct Link;

// The note's text area. The note's text breaks lines with CR LF, as it is stored and
// saved; the widget itself breaks them with LF, so the text is converted at this edge.
// It holds at most 2000 characters, counting a line break as two. Lists, boxes and links
// are marks in the plain text (core/notelines.h): the box draws them, continues a list on
// Enter, ticks a box on a click or Ctrl+Space and opens a link on Ctrl+click, Ctrl+Enter or
// from its menu.
class NoteText : public QPlainTextEdit
{
    Q_OBJECT
public:
    static constexpr int maxLength = 2000;

    NoteText(Sound &sound, const Settings &settings, QWidget *parent);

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
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // The room left for text that replaces the selection, in CR LF characters.
    int room() const;
    // What fits of text into the room, never cutting a line break or a character in two.
    QString fitting(const QString &text) const;
    // Refuses a typed character the way the rules say; true when it was refused.
    bool refuses(int code);

    // Enter at the end of a list item, as the list rules say; false when it only breaks the
    // line or what it adds does not fit.
    bool continuesList();
    // Ticks or unticks the box of the block the position is in; false when it has none.
    bool tickAt(int position);
    // The position of the character under a point of the viewport; none beside the text.
    std::optional<int> characterAt(QPoint point) const;
    // The box under a point, as the position of its block.
    std::optional<int> boxAt(QPoint point) const;
    std::optional<Link> linkAt(int position) const;
    // Opens the link the text cursor is on; false when it is on none.
    bool openLinkAtCursor();
    void paintMarks(const QRect &area);
    // A click that ticks a box or opens a link; false when it is the text's own.
    bool actsOnClick(const QMouseEvent *event);

    Sound &m_sound;
    const Settings &m_settings;
};
