#pragma once

#include "fixture.h"
#include "settings/frmset.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>

// The running program with some notes and, once opened, the settings dialog shown (not run
// modally, so a test drives it directly).
struct SettingsFixture : Fixture {
    using Fixture::Fixture;

    // What deletion leaves of a note: its hidden window and the flag, and no entry in
    // the tray menu.
    void deleteNote(quillo *note)
    {
        note->deletedflag = true;
        note->setShown(false);
        main->menus().listquillos(note->slot)->setVisible(false);
        t.state->countDeleted(note->slot);
    }

    frmset &open()
    {
        dialog = main->settingsDialog();
        dialog->show();
        return *dialog;
    }

    template <class Control>
    Control *control(const char *name) const
    {
        return dialog->findChild<Control *>(QLatin1String(name));
    }

    Settings &settings() { return t.state->settings; }

    std::unique_ptr<frmset> dialog;
};

// Dialogs that another dialog runs modally are driven from inside their own event loop:
// this acts on the next one of the kind to come up, and closes it if the act did not. It
// gives up after a few seconds, so a dialog that never comes fails the test instead of
// hanging it.
template <class Dialog>
void whenDialogOpens(const std::function<void(Dialog *)> &act)
{
    auto *poll = new QTimer;
    auto *waited = new QElapsedTimer;
    waited->start();
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, waited, act] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog && waited->elapsed() < 5000)
            return;
        poll->stop();
        poll->deleteLater();
        delete waited;
        if (!dialog)
            return;
        act(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    poll->start();
}
