#pragma once

#include "core/import/peerstores.h"

#include "platform/fixeddialog.h"

#include <QList>

class AppState;
class QListWidget;
class QPushButton;

// "import notes...": the stores of other programs found in their usual places, each with
// the number of notes it holds, ticked to be imported; another file or folder can be
// added to the list. The dialog only chooses: the tray's window imports what it chose.
class frmimport : public FixedDialog
{
    Q_OBJECT
public:
    frmimport(const AppState &state, const QList<FoundStore> &found, QWidget *parent = nullptr);

    // Reads what is at the path and lists it, ticked unless it was refused.
    void addStore(const QString &path);
    // The ticked stores, in the order listed.
    QList<FoundStore> chosen() const;

private:
    void list(const FoundStore &store);
    void pickFile();
    void pickFolder();
    void enableImport();

    const AppState &m_state;
    QList<FoundStore> m_stores;
    QListWidget *m_list = nullptr;
    QPushButton *m_import = nullptr;
};
