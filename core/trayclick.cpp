#include "core/trayclick.h"

#include <QStringList>

IconClick iconClickOn(bool statusNotifierHost, const QString &currentDesktops)
{
    if (!statusNotifierHost)
        return IconClick::MakesNote;
    // GNOME Shell's extension for such icons, and Unity's indicators, open the menu on a
    // click; every other host asks the program to act.
    static const QStringList menuOnly{QStringLiteral("GNOME"), QStringLiteral("Unity")};
    const QStringList desktops = currentDesktops.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &desktop : desktops)
        if (menuOnly.contains(desktop, Qt::CaseInsensitive))
            return IconClick::OpensMenu;
    return IconClick::MakesNote;
}
