#pragma once

#include "core/questions.h"

#include <QString>

// Every message box the program shows, built here in the language it is shown in: its
// kind, title and text.

// Asks whether to delete the note with this caption.
Question deleteQuestion(qint16 language, const QString &captstr);

// Asks whether to clear a note's alarm, as its date and time boxes show it.
Question deleteAlarmQuestion(qint16 language, const QString &date, const QString &time);

// Tells that a note's text could not be written to the file.
Question saveFailedMessage(qint16 language, const QString &fileName);

// Tells that the notes and settings could not be written to the store's file.
Question storeNotWrittenMessage(qint16 language, const QString &fileName);

// Tells that the store's file is there but cannot be read, and that the program ends
// without touching it.
Question storeUnreadableMessage(qint16 language, const QString &fileName);

// Tells that no tray can show the program's icon, and what stands in for it.
Question noTrayMessage(qint16 language);

// Tells that the desktop's entry that starts the program at login could not be written
// or removed.
Question loginStartNotChangedMessage(qint16 language, const QString &entry);

// Tells a second copy of the program that the first one runs. Any language but English
// shows German here.
Question alreadyRunningMessage(qint16 language);

// The alarm editor's complaint about more than 59 minutes; the text is the one the tray
// menu's relabelling keeps.
Question tooManyMinutesMessage(qint16 language, const QString &mes);

// Tells that a folder of the wave picker cannot be read.
Question unreadableFolderMessage(qint16 language, const QString &folder);
