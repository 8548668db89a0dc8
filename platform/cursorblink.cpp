/*
 * Switches the application-wide cursor flash time between the value read at construction and zero.
 * A filter on the application sees keys, clicks and input method events. Each sets the blinking on
 * and restarts the single-shot timer, whose timeout turns it off.
 */
#include "platform/cursorblink.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>

CursorBlink::CursorBlink(QObject *parent)
    : QObject(parent)
    , m_flashTime(QGuiApplication::styleHints()->cursorFlashTime())
{
    setObjectName(QStringLiteral("cursorblink"));
    m_rest.setObjectName(QStringLiteral("cursorrest"));
    m_rest.setParent(this);
    m_rest.setSingleShot(true);
    m_rest.setInterval(restMs);
    connect(&m_rest, &QTimer::timeout, this, [this] { setBlinking(false); });
    m_rest.start();
    QCoreApplication::instance()->installEventFilter(this);
}

CursorBlink::~CursorBlink()
{
    // The hint belongs to the application and outlives this object, so the cursors would otherwise
    // stay steady.
    setBlinking(true);
}

bool CursorBlink::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::InputMethod:
        setBlinking(true);
        m_rest.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void CursorBlink::setBlinking(bool on)
{
    // Repeated keys stop here, so the hint is written only on a change.
    if (on == m_blinking)
        return;
    m_blinking = on;
    // Every text box follows the hint at once: a flash time of zero shows the cursor steady.
    QGuiApplication::styleHints()->setCursorFlashTime(on ? m_flashTime : 0);
}
