#include "alarm/alarmmsg.h"

#include "core/alarm.h"
#include "core/appstate.h"
#include "core/sound.h"
#include "platform/pictures.h"
#include "platform/systemcolors.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int flashMs = 900;
constexpr int bellSize = 32;

QLabel *lineLabel(DialogForm &form, const char *name, const QRectF &place)
{
    auto *label = form.add<QLabel>(name, place);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    label->setFont(font);
    return label;
}

} // namespace

alarmmsg::alarmmsg(AppState &state, QWidget *parent)
    : FixedDialog(4275, 1125, parent)
    , m_state(state)
    , m_up(state)
{
    setObjectName(QStringLiteral("alarmmsg"));
    setTitle(UiText("Alarm"));
    m_state.wavedevices = m_state.sound.waveDeviceCount();

    m_image1 = form().add<QLabel>("Image1", {0, 0, 480, 480});
    m_image1->setPixmap(bellIcon().pixmap(QSize(bellSize, bellSize)));
    form().setText(m_image1, {"bell", "Glocke"});

    m_label2 = lineLabel(form(), "Label2", {60, 120, 4155, 255});
    m_label1 = lineLabel(form(), "Label1", {60, 420, 4155, 225});
    // The caption flashes in the window itself: a window manager draws the title bar its own way.
    m_label1->setAutoFillBackground(true);

    m_cmdok = form().button("cmdok", {1560, 780, 1110, 315}, UiText("OK"));
    // OK is the only way out: Enter and Escape both press it.
    setKeyButtons(m_cmdok, m_cmdok);
    connect(m_cmdok, &QPushButton::clicked, this, &alarmmsg::acknowledge);
    showTexts(state.settings.language());

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(flashMs);
    connect(m_timer1, &QTimer::timeout, this, &alarmmsg::tick);
    m_timer1->start();

    connect(&m_state.sound, &Sound::finished, this, [this] {
        if (m_holding)
            hold(false);
    });
}

void alarmmsg::setDateLine(const AlarmLine &line)
{
    m_label2->setText(line.text);
    if (line.missed) {
        QPalette palette = m_label2->palette();
        palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
        m_label2->setPalette(palette);
    }
}

void alarmmsg::setCaptionLine(const QString &caption)
{
    m_label1->setText(caption);
    // Of a window's lines a screen reader reads only those of three words or more as the
    // window opens, and none when the keyboard is already on OK by then: OK says which note
    // rings, whatever its caption.
    m_cmdok->setAccessibleDescription(caption);
}

// The sound starts when the window first shows, whether or not the desktop hands it the
// focus: an alarm must not stay silent because another program had the keyboard.
void alarmmsg::showEvent(QShowEvent *event)
{
    FixedDialog::showEvent(event);
    if (m_rung)
        return;
    m_rung = true;
    QApplication::alert(this);
    m_cmdok->setFocus(Qt::ActiveWindowFocusReason);
    ring();
}

void alarmmsg::ring()
{
    if (m_state.wavedevices == 0)
        return;
    if (repeatwave) {
        m_state.sound.playwave(wavetoplay, Sound::Async | Sound::Loop);
        return;
    }
    // A sound played once is heard to its end before the window answers or flashes; the
    // rest of the program goes on meanwhile.
    hold(true);
    m_state.sound.playwave(wavetoplay, Sound::Sync);
}

// OK stays enabled, and keeps the keyboard, while the sound is heard once: a screen reader
// then finds the one thing to press, and a press is not lost.
void alarmmsg::hold(bool holding)
{
    m_holding = holding;
    if (holding) {
        m_timer1->stop();
        return;
    }
    m_timer1->start();
    if (m_pressedWhileHeld)
        acknowledge();
}

void alarmmsg::tick()
{
    m_flashed = !m_flashed;
    if (m_flashed) {
        const CaptionColors colors = captionColors(true);
        QPalette palette = m_label1->palette();
        palette.setColor(QPalette::Window, colors.back);
        palette.setColor(QPalette::WindowText, colors.text);
        m_label1->setPalette(palette);
    } else {
        m_label1->setPalette(QPalette());
    }
    m_image1->setHidden(!m_image1->isHidden());
    if (m_state.wavedevices == 0 && repeatwave)
        m_state.sound.beep();
}

void alarmmsg::acknowledge()
{
    // As the window answers only once the sound has ended, the press is taken then.
    if (m_holding) {
        m_pressedWhileHeld = true;
        return;
    }
    m_state.sound.playwave(QString(), Sound::Async | Sound::NoDefault | Sound::Loop);
    accept();
}
