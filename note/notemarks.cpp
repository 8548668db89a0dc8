#include "note/notemarks.h"

#include "core/notelines.h"

NoteMarks::NoteMarks(QTextDocument *document)
    : QSyntaxHighlighter(document)
{
}

void NoteMarks::highlightBlock(const QString &text)
{
    // Underlined in the note's own text colour, a link reads on every colour a note may have.
    QTextCharFormat link;
    link.setFontUnderline(true);
    for (const Link &address : linksIn(text))
        setFormat(address.span.from, address.span.length, link);
    if (const auto box = boxIn(text)) {
        QTextCharFormat unseen;
        unseen.setForeground(Qt::transparent);
        setFormat(box->from, box->length, unseen);
    }
}
