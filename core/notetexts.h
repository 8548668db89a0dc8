#pragma once

#include "core/datevalue.h"
#include "core/questions.h"

#include <QString>

// Texts the program builds from one note's fields.

// The alarm item of the note's menu: its plain caption, with the note's pending alarm
// summarised after it. The plain caption is the first eight characters of the current
// one ("alarm...", "Alarm..."), so a summary added before is dropped.
struct AlarmSummary {
    bool hasrung = true;
    DateValue date = 0;
    DateValue time = 0;
    qint16 reoccur = 0;
};
QString alarmItemCaption(const QString &current, const AlarmSummary &alarm, qint16 language);

// Asks whether to delete the note with this caption.
Question deleteQuestion(qint16 language, const QString &captstr);

// Tells that a note's text could not be written to the file.
Question saveFailedMessage(qint16 language, const QString &fileName);

// Tells that the notes and settings could not be written to the store's file.
Question storeNotWrittenMessage(qint16 language, const QString &fileName);

// Tells that the store's file is there but cannot be read, and that the program ends
// without touching it.
Question storeUnreadableMessage(qint16 language, const QString &fileName);
