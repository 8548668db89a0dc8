/*
 * Gives menus a way in from the keyboard and from screen readers. reachableMenuButton marks its
 * button with a property; a key filter and an accessible interface, which the factory makes for
 * marked buttons alone, both end in the same queued showMenu call. Separately, a filter on the
 * whole application remembers whether the last press was a key's or the mouse's, and
 * startOnFirstItemFromKeyboard reads that as a menu is about to show.
 */
#include "platform/menubutton.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

namespace {

const char *const reachableMark = "_quillos_reachableMenuButton";

// Space is absent because the tool button answers it by itself.
bool opensMenu(const QKeyEvent *key)
{
    // The keypad's Enter carries KeypadModifier, which would fail the comparison with NoModifier.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F4:
    case Qt::Key_Menu:
        return mods == Qt::NoModifier;
    case Qt::Key_Down:
        return mods == Qt::AltModifier;
    case Qt::Key_F10:
        return mods == Qt::ShiftModifier;
    default:
        return false;
    }
}

// The menu opens after the call that asked for it has returned: a screen reader's request
// is answered at once, not when the menu has closed.
void openLater(QToolButton *button)
{
    // The button is also the receiver, so the call is dropped if the button is destroyed first.
    QMetaObject::invokeMethod(button, &QToolButton::showMenu, Qt::QueuedConnection);
}

class MenuKeys final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The type is checked before the cast, as only a key press is a QKeyEvent.
        if (event->type() != QEvent::KeyPress || !opensMenu(static_cast<QKeyEvent *>(event)))
            return false;
        openLater(static_cast<QToolButton *>(watched));
        // Swallowed, so that Return, say, does not also reach a dialog's default button.
        return true;
    }
};

class MenuButtonAccessible final : public QAccessibleWidget
{
public:
    explicit MenuButtonAccessible(QToolButton *button)
        : QAccessibleWidget(button, QAccessible::ButtonMenu)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // An accessible name set on the widget wins; otherwise the text serves without its
        // mnemonic mark, "&File" becoming "File".
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<QToolButton *>(widget())->text().remove(QLatin1Char('&'));
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction(), showMenuAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (action == pressAction() || action == showMenuAction())
            openLater(static_cast<QToolButton *>(widget()));
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface *menuButtonAccessible(const QString &, QObject *object)
{
    auto *button = qobject_cast<QToolButton *>(object);
    // A null result leaves the object to the toolkit's other factories and its own interfaces.
    return button && button->property(reachableMark).toBool() ? new MenuButtonAccessible(button) : nullptr;
}

} // namespace

QToolButton *reachableMenuButton(QAction *action, QWidget *parent)
{
    // The static's initialiser runs once, so the factory is installed once however many buttons
    // are made.
    static const bool installed = [] {
        QAccessible::installFactory(menuButtonAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    // Marked before anything can ask for its accessible interface, which is made only once.
    auto *button = new QToolButton(parent);
    button->setProperty(reachableMark, true);
    button->setObjectName(action->objectName());
    button->setDefaultAction(action);
    // Set after the default action, since taking on an action with a menu changes the popup mode.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Tab stops here, but a click leaves the focus where it was.
    button->setFocusPolicy(Qt::TabFocus);
    button->installEventFilter(new MenuKeys(button));
    return button;
}

bool asksForMenu(const QEvent *event)
{
    // A right click sends the same event with the reason Mouse and is refused.
    if (event->type() == QEvent::ContextMenu)
        return static_cast<const QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard;
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    return key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier;
}

namespace {

// Whether the user's last press was a key's rather than a mouse button's.
class LastInput final : public QObject
{
public:
    using QObject::QObject;
    // False until the first key press, so a menu opened before any input starts on no item.
    bool keyboard = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            keyboard = true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            keyboard = false;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

LastInput &lastInput()
{
    // Needs the application object to exist at the first call; that object then owns the filter.
    static LastInput *const watch = [] {
        auto *made = new LastInput(qApp);
        qApp->installEventFilter(made);
        return made;
    }();
    return *watch;
}

// Null for a menu that is empty or has nothing but separators, hidden and disabled items.
QAction *firstItem(const QMenu *menu)
{
    for (QAction *action : menu->actions())
        if (action->isVisible() && action->isEnabled() && !action->isSeparator())
            return action;
    return nullptr;
}

} // namespace

void startOnFirstItemFromKeyboard(QMenu *menu)
{
    // Starts the watch now: begun only in the handler below, it would have missed the key that
    // opened the menu.
    lastInput();
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
        if (!lastInput().keyboard)
            return;
        // Once shown: the item a hidden menu makes current is not told.
        QMetaObject::invokeMethod(
            menu,
            [menu] {
                // The menu may have closed again before this queued call runs.
                if (QAction *first = firstItem(menu); first && menu->isVisible())
                    menu->setActiveAction(first);
            },
            Qt::QueuedConnection);
    });
}
