#pragma once

#include "platform/fixeddialog.h"

class AppState;
class QComboBox;
class QListWidget;
class QPushButton;
class QTreeWidget;

// The wave file picker: a drive (file system root or mounted volume), a folder on it and
// a "*.wav" file in that folder. OK writes the file's full path into the wave setting.
class frmwave : public FixedDialog
{
    Q_OBJECT
public:
    explicit frmwave(AppState &state, QWidget *parent = nullptr);

    // A file's full path, in the platform's own form, with exactly one separator after
    // the folder, a root included.
    static QString joinPath(const QString &folder, const QString &file);

private:
    void driveChosen(int index);
    // Shows a folder in the folder and file lists. One that cannot be read is refused
    // with a message, and the lists stay as they were.
    bool openFolder(const QString &path);
    void listFolders();
    void listFiles();
    void confirm();

    AppState &m_state;
    QString m_folder;
    int m_drive = -1;
    QListWidget *m_file1;
    QTreeWidget *m_dir1;
    QComboBox *m_drive1;
    QPushButton *m_cmdok;
};
