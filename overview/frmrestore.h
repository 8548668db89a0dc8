#pragma once

#include "core/language.h"
#include "core/uitext.h"

#include <QDialog>
#include <QList>
#include <QString>

class QListWidget;
class QPushButton;

// A list of what can be put back, newest first, and "restore" for the one chosen: the
// recently deleted notes, or the copies of the store kept by day. It stays up for more than
// one; the list follows what is left. Modal, so its texts stay in the language they were
// made in.
class frmrestore : public QDialog
{
    Q_OBJECT
public:
    struct Entry {
        QString text;
        QString key;
    };
    frmrestore(const char *name, const UiText &title, Language language, QWidget *parent = nullptr);

    void setEntries(const QList<Entry> &entries);
    // Escape and the window's close box press "close", as in every dialog of the program.
    void reject() override;

signals:
    void restoreRequested(const QString &key);

private:
    void restoreChosen();

    Language m_language;
    QListWidget *m_list;
    QPushButton *m_restore;
    QPushButton *m_close;
};
