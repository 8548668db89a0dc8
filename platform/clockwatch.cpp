#include "platform/clockwatch.h"

#include <QFileSystemWatcher>
#include <QSocketNotifier>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>
#endif

namespace {
// Where the system keeps its time zone: the link is replaced, not written, when it changes.
const char *const zoneFolder = "/etc";
const char *const zoneFile = "/etc/localtime";
} // namespace

ClockWatch::ClockWatch(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("clockwatch"));
    auto *zone = new QFileSystemWatcher(this);
    zone->addPath(QString::fromLatin1(zoneFolder));
    zone->addPath(QString::fromLatin1(zoneFile));
    connect(zone, &QFileSystemWatcher::directoryChanged, this, &ClockWatch::changed);
    connect(zone, &QFileSystemWatcher::fileChanged, this, [this, zone](const QString &path) {
        // A replaced file is no longer watched.
        if (!zone->files().contains(path))
            zone->addPath(path);
        emit changed();
    });
#ifdef Q_OS_LINUX
    // A wall-clock timer far ahead that the kernel cancels when the clock is set or the
    // computer resumes: the cancelling is the news, the timer never runs out.
    m_fd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd < 0)
        return;
    arm();
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ClockWatch::onClockSet);
#endif
}

ClockWatch::~ClockWatch()
{
#ifdef Q_OS_LINUX
    if (m_fd >= 0)
        ::close(m_fd);
#endif
}

void ClockWatch::arm()
{
#ifdef Q_OS_LINUX
    constexpr time_t farAhead = time_t(10) * 366 * 86400;
    itimerspec spec{};
    spec.it_value.tv_sec = std::time(nullptr) + farAhead;
    if (timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr) != 0) {
        if (m_notifier)
            m_notifier->setEnabled(false);
        ::close(m_fd);
        m_fd = -1;
    }
#endif
}

void ClockWatch::onClockSet()
{
#ifdef Q_OS_LINUX
    std::uint64_t expirations = 0;
    // ECANCELED is the clock set or a resume.
    const bool set = ::read(m_fd, &expirations, sizeof expirations) < 0 && errno == ECANCELED;
    if (set || expirations > 0)
        arm();
    if (set)
        emit changed();
#endif
}
