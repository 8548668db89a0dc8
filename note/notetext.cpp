#include "note/notetext.h"

#include "core/sound.h"
#include "platform/typedcharacter.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>

namespace {

constexpr int backspace = 8;
constexpr int enter = 13;
constexpr int at = '@';

const QChar lineFeed(u'\n');

int crlfSize(const QString &lfText)
{
    return static_cast<int>(lfText.size() + lfText.count(lineFeed));
}

// Line breaks of any kind become the widget's LF, also the marks its document reads as
// breaks.
QString toLf(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QChar mark : {QChar(u'\r'), QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator), QChar(0xFDD0), QChar(0xFDD1)})
        text.replace(mark, lineFeed);
    return text;
}

// The CR LF form of an LF text.
QString toCrlf(QString lf)
{
    lf.replace(lineFeed, QLatin1String("\r\n"));
    return lf;
}

// The head of an LF text that takes at most room CR LF characters, never cutting a line
// break or a character of two UTF-16 units in two.
QString fitLf(const QString &lf, int room)
{
    int left = room;
    qsizetype end = 0;
    while (end < lf.size()) {
        const bool pair = lf.at(end).isHighSurrogate() && end + 1 < lf.size();
        const int cost = lf.at(end) == lineFeed || pair ? 2 : 1;
        if (cost > left)
            break;
        left -= cost;
        end += pair ? 2 : 1;
    }
    return lf.left(end);
}

} // namespace

NoteText::NoteText(Sound &sound, QWidget *parent)
    : QPlainTextEdit(parent)
    , m_sound(sound)
{
    setObjectName(QStringLiteral("txtquillo"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Text beyond the note's area must be reachable, and seen to be there.
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTabChangesFocus(false);
}

QString NoteText::asHeld(const QString &text)
{
    return toCrlf(fitLf(toLf(text), maxLength));
}

QString NoteText::crlfText() const
{
    // The document's own characters: its plain text turns every no-break space into a space.
    return toCrlf(toLf(document()->toRawText()));
}

void NoteText::setCrlfText(const QString &text)
{
    // A store edited by hand may hold more than can be typed; megabytes would make every
    // key press slow, so the box never holds more than it takes from the keyboard.
    setPlainText(fitLf(toLf(text), maxLength));
}

int NoteText::crlfLength() const
{
    return crlfSize(toPlainText());
}

int NoteText::room() const
{
    return maxLength - crlfLength() + crlfSize(textCursor().selectedText().replace(QChar::ParagraphSeparator, lineFeed));
}

QString NoteText::fitting(const QString &text) const
{
    return fitLf(toLf(text), room());
}

bool NoteText::refuses(int code)
{
    if (crlfLength() >= maxLength && code != backspace) {
        m_sound.beep();
        return true;
    }
    return code == at;
}

void NoteText::keyPressEvent(QKeyEvent *event)
{
    const auto code = typedCharacter(event);
    if (code && refuses(*code))
        return;
    const QString typed = code == enter ? QString(lineFeed) : code && *code >= ' ' ? event->text() : QString();
    if (!typed.isEmpty() && fitting(typed) != toLf(typed)) {
        m_sound.beep();
        return;
    }
    if (code == enter) {
        // Shift+Enter would make a line separator of its own; every break is the same here.
        insertPlainText(typed);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// Text composed by an input method is typed too: the same rules hold for it.
void NoteText::inputMethodEvent(QInputMethodEvent *event)
{
    QString typed = event->commitString();
    typed.remove(QChar(at));
    const QString fits = fitting(typed);
    if (fits.size() < typed.size())
        m_sound.beep();
    if (fits == event->commitString()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent kept(event->preeditString(), event->attributes());
    kept.setCommitString(fits, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&kept);
}

void NoteText::insertFromMimeData(const QMimeData *source)
{
    if (source->hasText())
        insertPlainText(fitting(source->text()));
}
