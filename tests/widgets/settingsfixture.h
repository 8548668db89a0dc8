#pragma once

#include "core/settings.h"
#include "note/notetext.h"
#include "note/quillo.h"
#include "settings/frmset.h"
#include "support/fakes.h"
#include "tray/frmmain.h"
#include "tray/traymenus.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>

// A running program with the stored defaults, some notes and, once opened, the settings
// dialog shown (not run modally, so a test drives it directly).
struct SettingsFixture {
    explicit SettingsFixture(qint16 language = 0)
    {
        LoadSettings(*t.state);
        t.state->settings.language = language;
        main = std::make_unique<frmmain>(*t.state);
    }

    quillo *newNote(const QString &text = {})
    {
        main->addnewquillo();
        quillo *note = quillo::at(*t.state, t.state->total);
        note->setText(text);
        return note;
    }

    // What deletion leaves of a note: its hidden window and the flag, and no entry in
    // the tray menu.
    void deleteNote(quillo *note)
    {
        note->deletedflag = true;
        note->setShown(false);
        main->menus().listquillos(note->slot)->setVisible(false);
        ++t.state->deletedcount;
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

    TestState t;
    std::unique_ptr<frmmain> main;
    std::unique_ptr<frmset> dialog;
};

inline NoteText *textArea(quillo *note)
{
    return note->findChild<NoteText *>(QStringLiteral("txtquillo"));
}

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
