#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the event loop, so that being
// told to end from outside runs the same orderly shut-down as "Exit".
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
    QSocketNotifier *m_notifier = nullptr;
};
