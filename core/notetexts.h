#pragma once

#include "core/datevalue.h"
#include "core/language.h"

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
QString alarmItemCaption(const QString &current, const AlarmSummary &alarm, Language language);
