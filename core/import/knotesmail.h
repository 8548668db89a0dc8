#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// KNotes keeps a note's title and text as a mail: Subject, and a text/plain or text/html
// body, quoted-printable or base64.
struct NoteMail {
    QString title;
    QString text; // plain, its line breaks LF
};
// None for bytes that are no such mail.
std::optional<NoteMail> readNoteMail(const QByteArray &bytes);

// The text of rich text as the note's plain lines: paragraphs and breaks as lines, list
// items as "- " lines, the rest of the markup and the style sheet dropped.
QString richTextToPlain(const QString &html);
