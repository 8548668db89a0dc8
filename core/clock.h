#pragma once

#include <QDateTime>

// Every "now" of the program comes from here, so tests can run at any date and time.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override;
};
