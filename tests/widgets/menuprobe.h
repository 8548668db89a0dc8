#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <functional>

// Pop-up menus block in their own event loop; this looks at the one that opens next
// from inside that loop, then closes it unless the look chose an item.
inline void whenMenuOpens(const std::function<void(QMenu *)> &look)
{
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, look] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll->stop();
        poll->deleteLater();
        look(menu);
        menu->close();
    });
    poll->start();
}

// A menu item of the main window's menus, found by its name as a user finds it by its place.
inline QAction *menuItem(const QObject &main, const char *name)
{
    return main.findChild<QAction *>(QLatin1String(name));
}

// The captions of the items a menu shows, separators as "-".
inline QStringList shownItems(const QMenu *menu)
{
    QStringList items;
    for (const QAction *action : menu->actions())
        if (action->isVisible())
            items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return items;
}
