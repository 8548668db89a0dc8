#pragma once

#include <QObject>
#include <QTimer>

// The text cursor blinks while the user works and stands still once the user has left it:
// restMs after the last key or click anywhere in the program the cursors are shown
// steady, and the next key or click sets them blinking again. A blinking cursor wakes the
// program twice a second for as long as it blinks, all day on a desk left alone.
class CursorBlink : public QObject
{
    Q_OBJECT
public:
    static constexpr int restMs = 10000;

    explicit CursorBlink(QObject *parent);
    ~CursorBlink() override;

    bool blinking() const { return m_blinking; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setBlinking(bool on);

    QTimer m_rest;
    // The desktop's blinking speed, given back as the blinking starts again.
    int m_flashTime;
    bool m_blinking = true;
};
