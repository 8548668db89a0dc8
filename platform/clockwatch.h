#pragma once

#include <QObject>

class QSocketNotifier;

// Tells when the wall clock may have moved in a way that a timer does not follow: the
// system clock was set, the computer woke from suspend (a timer does not count the time
// asleep), or the time zone changed. It costs nothing until one of these happens: it
// waits on the kernel and on the zone's file, and never polls.
class ClockWatch : public QObject
{
    Q_OBJECT
public:
    explicit ClockWatch(QObject *parent);
    ~ClockWatch() override;

    // Whether the system can tell of a set clock and of a wake from suspend; without that, a
    // timer that follows the wall clock must look again now and then.
    bool seesClockChanges() const { return m_fd >= 0; }

signals:
    void changed();

private:
    void arm();
    void onClockSet();

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
};
