#include "platform/typedcharacter.h"

#include <QKeyEvent>

std::optional<int> typedCharacter(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Tab:
        return '\t';
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (mods == Qt::ControlModifier && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
        return event->key() - Qt::Key_A + 1;
    // Whatever else brings text types it, Alt or not: the text area inserts it all the same.
    const QString text = event->text();
    if (text.isEmpty() || text.at(0) == QChar(0x7F))
        return std::nullopt;
    return text.at(0).unicode();
}
