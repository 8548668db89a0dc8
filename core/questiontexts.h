#pragma once

#include "core/language.h"
#include "core/questions.h"
#include "core/trayclick.h"

#include <QString>

// Every message box the program shows, built here in the language it is shown in: its
// kind, title and text.

// Asks whether to delete the note with this caption.
Question deleteQuestion(Language language, const QString &captstr);

// Asks whether to clear a note's alarm, as its date and time boxes show it.
Question deleteAlarmQuestion(Language language, const QString &date, const QString &time);

// Tells that a note's text could not be written to the file.
Question saveFailedMessage(Language language, const QString &fileName);

// Tells that the notes and settings could not be written to the store's file.
Question storeNotWrittenMessage(Language language, const QString &fileName);

// Tells that the store's file is there but cannot be read, and that the program ends
// without touching it.
Question storeUnreadableMessage(Language language, const QString &fileName);

// Tells that no tray can show the program's icon, and what stands in for it.
Question noTrayMessage(Language language);
// The first start's: how to make a note and where the menu is, with the mouse (as a click
// on the tray icon does on this desktop) and by keyboard alone.
Question firstStartMessage(Language language, IconClick click);

// Tells that the desktop's entry that starts the program at login could not be written
// or removed.
Question loginStartNotChangedMessage(Language language, const QString &entry);

// Tells a second copy of the program that the first one runs.
Question alreadyRunningMessage(Language language);

// The alarm editor's complaint about more than 59 minutes.
Question tooManyMinutesMessage(Language language);

// Tells that a folder of the wave picker cannot be read.
Question unreadableFolderMessage(Language language, const QString &folder);
