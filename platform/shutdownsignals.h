#pragma once

#include <QObject>

class QSocketNotifier;

// The system asks the program to end: SIGTERM, SIGINT or SIGHUP, or the end of the
// desktop session. Each becomes received() on the event loop, so that it runs the same
// orderly shut-down as "Exit"; then whatever still waits on the user (a message box, a
// dialog) is left, for such an end never waits on anyone.
class ShutdownSignals : public QObject
{
    Q_OBJECT
public:
    explicit ShutdownSignals(QObject *parent = nullptr);
    ~ShutdownSignals() override;

    // A signal came that the event loop has not taken yet; for work that lets no events in.
    bool pending() const;

signals:
    void received();

private:
    void endNow();

    QSocketNotifier *m_notifier = nullptr;
};
