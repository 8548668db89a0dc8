#include "platform/sessionrestart.h"

#include <QGuiApplication>
#include <QSessionManager>

void keepOutOfSavedSessions()
{
#ifndef QT_NO_SESSIONMANAGER
    // The hint is sent with what the session manager asks for at every save, logout or
    // checkpoint alike.
    const auto neverRestart = [](QSessionManager &manager) { manager.setRestartHint(QSessionManager::RestartNever); };
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, qGuiApp, neverRestart);
    QObject::connect(qGuiApp, &QGuiApplication::saveStateRequest, qGuiApp, neverRestart);
#endif
}

bool restartedBySession()
{
#ifndef QT_NO_SESSIONMANAGER
    return qGuiApp->isSessionRestored();
#else
    return false;
#endif
}
