#pragma once

#include <QSyntaxHighlighter>

// Draws the lists, boxes and links of a note's plain text: addresses underlined, and the
// bracketed characters of a box left unseen for the box that the text box paints over them.
// The text itself stays as typed; only how it looks changes.
class NoteMarks final : public QSyntaxHighlighter
{
public:
    explicit NoteMarks(QTextDocument *document);

protected:
    void highlightBlock(const QString &text) override;
};
