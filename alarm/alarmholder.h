#pragma once

#include "core/datevalue.h"

#include <QFont>
#include <QPalette>
#include <QString>

// A note's alarm as the alarm editor shows and changes it.
struct NoteAlarm {
    DateValue alarmdate = 0;
    DateValue alarmtime = 0;
    qint16 ringearly = 0;
    qint16 alarmreoccur = 0;
    bool hasrung = true;
};

// What the alarm editor needs of the note it is opened for.
class AlarmHolder
{
public:
    virtual ~AlarmHolder() = default;
    virtual NoteAlarm alarm() const = 0;
    virtual void setAlarm(const NoteAlarm &alarm) = 0;
    // The note's text, its line breaks CR LF, and the colours and font it shows in.
    virtual QString text() const = 0;
    virtual QPalette textPalette() const = 0;
    virtual QFont textFont() const = 0;
};
