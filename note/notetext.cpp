#include "note/notetext.h"

#include "core/notelines.h"
#include "core/settings.h"
#include "core/sound.h"
#include "core/uitext.h"
#include "note/notemarks.h"
#include "platform/typedcharacter.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <memory>

namespace {

constexpr int backspace = 8;
constexpr int enter = 13;
constexpr int at = '@';

const QChar lineFeed(u'\n');

const UiText openLinkText("open link", "Link öffnen");

int crlfSize(const QString &lfText)
{
    return static_cast<int>(lfText.size() + lfText.count(lineFeed));
}

// Line breaks of any kind become the widget's LF, also the marks its document reads as
// breaks.
QString toLf(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QChar mark :
         {QChar(u'\r'), QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator), QChar(0xFDD0), QChar(0xFDD1)})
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

// Replaces part of a block as one step of the undo history.
void replaceIn(const QTextBlock &block, const LineEdit &edit, QTextCursor &cursor)
{
    cursor.beginEditBlock();
    cursor.setPosition(block.position() + edit.from);
    cursor.setPosition(block.position() + edit.from + edit.length, QTextCursor::KeepAnchor);
    cursor.insertText(edit.text);
    cursor.endEditBlock();
}

Qt::KeyboardModifiers withoutKeypad(const QKeyEvent *event)
{
    return event->modifiers() & ~Qt::KeypadModifier;
}

} // namespace

NoteText::NoteText(Sound &sound, const Settings &settings, QWidget *parent)
    : QPlainTextEdit(parent)
    , m_sound(sound)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("txtquillo"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Text beyond the note's area must be reachable, and seen to be there.
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTabChangesFocus(false);
    viewport()->setMouseTracking(true);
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
    return maxLength - crlfLength()
           + crlfSize(textCursor().selectedText().replace(QChar::ParagraphSeparator, lineFeed));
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
    // Neither a tick nor opening a link adds text: they act at the limit too.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::ControlModifier && tickAt(textCursor().position()))
        return;
    const bool enterKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enterKey && withoutKeypad(event) == Qt::ControlModifier && openLinkAtCursor())
        return;
    const auto code = typedCharacter(event);
    if (code && refuses(*code))
        return;
    const QString typed = code == enter ? QString(lineFeed) : code && *code >= ' ' ? event->text() : QString();
    if (!typed.isEmpty() && fitting(typed) != toLf(typed)) {
        m_sound.beep();
        return;
    }
    if (code == enter) {
        if (withoutKeypad(event) == Qt::NoModifier && continuesList())
            return;
        // Shift+Enter would make a line separator of its own; every break is the same here,
        // but for the list that only Enter goes on with.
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

bool NoteText::continuesList()
{
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        return false;
    const QTextBlock block = cursor.block();
    const int column = cursor.positionInBlock();
    const LineEdit edit = enterIn(block.text(), column);
    if (edit == LineEdit{column, 0, QString(lineFeed)} || crlfSize(edit.text) - edit.length > room())
        return false;
    replaceIn(block, edit, cursor);
    setTextCursor(cursor);
    return true;
}

bool NoteText::tickAt(int position)
{
    const QTextBlock block = document()->findBlock(position);
    const auto edit = tickIn(block.text());
    if (!edit)
        return false;
    // A tick leaves the text cursor where it is: the box may be on another line.
    QTextCursor cursor(document());
    replaceIn(block, *edit, cursor);
    return true;
}

std::optional<int> NoteText::characterAt(QPoint point) const
{
    const QTextBlock block = cursorForPosition(point).block();
    const QTextLayout *layout = block.layout();
    const QPointF at =
        QPointF(point) - blockBoundingGeometry(block).translated(contentOffset()).topLeft() - layout->position();
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const QRectF text(line.x(), line.y(), line.naturalTextWidth(), line.height());
        if (text.contains(at))
            return block.position() + line.xToCursor(at.x(), QTextLine::CursorOnCharacter);
    }
    return std::nullopt;
}

std::optional<int> NoteText::boxAt(QPoint point) const
{
    const auto at = characterAt(point);
    if (!at)
        return std::nullopt;
    const QTextBlock block = document()->findBlock(*at);
    const auto box = boxIn(block.text());
    const int column = *at - block.position();
    // The space after the box is a part of it for the hand.
    if (!box || column < box->from || column > box->from + box->length)
        return std::nullopt;
    return block.position();
}

std::optional<Link> NoteText::linkAt(int position) const
{
    const QTextBlock block = document()->findBlock(position);
    return ::linkAt(block.text(), position - block.position());
}

bool NoteText::openLinkAtCursor()
{
    // A cursor just after an address is on it as well, as it stands after typing it.
    const int position = textCursor().position();
    auto link = linkAt(position);
    if (!link && textCursor().positionInBlock() > 0)
        link = linkAt(position - 1);
    if (link)
        QDesktopServices::openUrl(link->url);
    return link.has_value();
}

void NoteText::paintEvent(QPaintEvent *event)
{
    QPlainTextEdit::paintEvent(event);
    paintMarks(event->rect());
}

void NoteText::paintMarks(const QRect &area)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const QTextCursor cursor = textCursor();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF bounds = blockBoundingGeometry(block).translated(contentOffset());
        if (bounds.top() > area.bottom())
            break;
        if (bounds.bottom() < area.top())
            continue;
        const SelectedColumns selected{cursor.selectionStart() - block.position(),
                                       cursor.selectionEnd() - block.position()};
        drawMarks(painter, block, bounds.topLeft(), palette(), selected);
    }
    // A box covers its characters, and with them the cursor standing between two of them.
    const auto box = boxIn(cursor.block().text());
    const int column = cursor.positionInBlock();
    if (hasFocus() && box && column > box->from && column < box->from + box->length)
        painter.fillRect(cursorRect(), palette().color(QPalette::Text));
}

bool NoteText::actsOnClick(const QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    const QPoint point = event->position().toPoint();
    if (event->modifiers() == Qt::ControlModifier) {
        const auto at = characterAt(point);
        const auto link = at ? linkAt(*at) : std::nullopt;
        if (link)
            QDesktopServices::openUrl(link->url);
        return link.has_value();
    }
    const auto box = event->modifiers() == Qt::NoModifier ? boxAt(point) : std::nullopt;
    if (!box)
        return false;
    setFocus(Qt::MouseFocusReason);
    tickAt(*box);
    return true;
}

// The hand shows what a click acts on: a box, or with Ctrl held a link.
void NoteText::mouseMoveEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseMoveEvent(event);
    if (event->buttons() != Qt::NoButton)
        return;
    const QPoint point = event->position().toPoint();
    const auto at = event->modifiers() == Qt::ControlModifier ? characterAt(point) : std::nullopt;
    const bool acts = (at && linkAt(*at)) || (event->modifiers() == Qt::NoModifier && boxAt(point));
    viewport()->setCursor(acts ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

void NoteText::mousePressEvent(QMouseEvent *event)
{
    if (!actsOnClick(event))
        QPlainTextEdit::mousePressEvent(event);
}

// The second click of two quick ones acts as the first did, rather than choosing a word:
// on a box it ticks again, on a link it opens.
void NoteText::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!actsOnClick(event))
        QPlainTextEdit::mouseDoubleClickEvent(event);
}

void NoteText::contextMenuEvent(QContextMenuEvent *event)
{
    const std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    const auto at = characterAt(event->pos());
    if (const auto link = at ? linkAt(*at) : std::nullopt) {
        auto *open = new QAction(openLinkText.in(m_settings.language()), menu.get());
        open->setObjectName(QStringLiteral("openlink"));
        connect(open, &QAction::triggered, this, [url = link->url] { QDesktopServices::openUrl(url); });
        QAction *first = menu->actions().value(0);
        menu->insertAction(first, open);
        menu->insertSeparator(first);
    }
    menu->exec(event->globalPos());
}
