#pragma once

#include "core/appstate.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>

// A copy of everything "save all" writes, kept beside the store in the same form, so that
// a run that ends without saving (a crash, a kill, a lost display, a power cut) loses no
// more than the last moment of work. The store itself is still written only by "save all"
// and the shut-down; once they have written it the copy is not needed.
class RecoverySnapshot : public QObject, public RecoveryCopy
{
public:
    explicit RecoverySnapshot(AppState &state, std::chrono::milliseconds delay = std::chrono::seconds(2));

    QString fileName() const;

    // A copy left behind means the last run did not end properly: the store's contents in
    // memory become the copy's. False when there is none to take.
    bool restore();

    // Something "save all" writes has changed: the copy follows after the delay, which
    // gathers the changes made meanwhile, so that typing does not write on every key and
    // typing without a pause is still copied every few seconds.
    void changed() override;
    bool pending() const { return m_timer.isActive(); }

    // Writes the copy now; false when it could not be written.
    bool write() override;

    // The store has been written: the copy goes.
    void discard() override;

private:
    AppState &m_state;
    QTimer m_timer;
};

// The tray message telling that the notes were taken from the copy a run left behind.
QString recoveredMessage(Language language);
