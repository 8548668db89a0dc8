/*
 * Brings ending signals and the end of the session to one place, endNow(). The signal handler
 * writes a byte into one end of a socket pair; a notifier on the other end reads it on the event
 * loop and calls endNow(), which emits received() before it leaves the loops. The pair is shared
 * by the whole file, so only one object may live at a time.
 */
#include "platform/shutdownsignals.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <csignal>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int signalPipe[2] = {-1, -1};
constexpr int endingSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Only async-signal-safe work here: one byte into the pipe wakes the event loop.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[0], &byte, 1);
}
} // namespace

ShutdownSignals::ShutdownSignals(QObject *parent)
    : QObject(parent)
{
    if (qGuiApp)
        connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &ShutdownSignals::endNow);
    // Without the pair no handler is installed, and the signals keep the effect they had before.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    m_notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte;
        [[maybe_unused]] const auto read = ::read(signalPipe[1], &byte, 1);
        endNow();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int s : endingSignals)
        ::sigaction(s, &action, nullptr);
}

bool ShutdownSignals::pending() const
{
    // A timeout of 0 returns at once, and the byte stays unread, so the notifier still fires
    // later.
    pollfd waiting = {signalPipe[1], POLLIN, 0};
    return signalPipe[1] >= 0 && ::poll(&waiting, 1, 0) > 0;
}

ShutdownSignals::~ShutdownSignals()
{
    // The handlers go first, so that none writes to a closed descriptor; the notifier goes before
    // the descriptor it watches.
    for (const int s : endingSignals)
        ::signal(s, SIG_DFL);
    delete m_notifier;
    for (int &fd : signalPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}
#else
ShutdownSignals::ShutdownSignals(QObject *parent)
    : QObject(parent)
{
    if (qGuiApp)
        connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &ShutdownSignals::endNow);
}

ShutdownSignals::~ShutdownSignals() = default;

bool ShutdownSignals::pending() const
{
    return false;
}
#endif

void ShutdownSignals::endNow()
{
    emit received();
    // Every event loop returns, the nested ones of message boxes and dialogs included, and
    // none starts again.
    QCoreApplication::exit(0);
}
