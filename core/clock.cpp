/*
 * Reads the system's local date and time afresh at every call.
 */
#include "core/clock.h"

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}
