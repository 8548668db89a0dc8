/*
 * Shows one note's alarm in a modal dialog and writes it back through AlarmHolder. The constructor
 * builds and connects the controls, then fill loads the alarm into them, and from then on the
 * change handlers record what the user touched. OK checks the boxes and stores the alarm, with
 * hasrung reset only if something was touched; Clear stores it with hasrung set. Both end in
 * accept and so in done, which reports the change to the AppState. Keys and clicks on the date and
 * minutes boxes pass through eventFilter first.
 */
#include "alarm/frmalarm.h"

#include "alarm/frmcal.h"
#include "core/appstate.h"
#include "core/clock.h"
#include "core/convert.h"
#include "core/questiontexts.h"
#include "core/texts.h"
#include "platform/palettecolor.h"
#include "platform/typedcharacter.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int mostMinutes = 59;

// The position of an entry is the value stored in alarmreoccur, so 2 means weekly. Another order
// would change the meaning of alarms already set.
constexpr std::array<UiText, 5> reoccurEntries{{
    {"one time", "einmal"},
    {"daily", "taeglich"},
    {"weekly", "woechentlich"},
    {"monthly", "monatlich"},
    {"yearly", "jaehrlich"},
}};

// The date box opens the calendar from the keyboard as a drop-down box opens its list.
bool opensCalendar(const QKeyEvent *key)
{
    return (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier)
           || (key->key() == Qt::Key_F4 && key->modifiers() == Qt::NoModifier)
           || (key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier);
}

// Judges typed characters only. Text that gets into the box another way is still checked by
// ringChanged and okClicked.
bool isMinutesKey(int code)
{
    constexpr int backspace = 8, tab = 9, enter = 13, escape = 27;
    // Tab, Enter and Escape belong to the dialog, which sees them before the box does.
    return (code >= '0' && code <= '9') || code == backspace || code == tab || code == enter || code == escape;
}

} // namespace

frmalarm::frmalarm(AppState &state, AlarmHolder &note, QWidget *parent)
    : FixedDialog(3345, 2445, parent)
    , m_state(state)
    , m_note(note)
{
    setObjectName(QStringLiteral("frmalarm"));
    setTitle(UiText("Alarm"));
    buildControls();
    showTexts(state.settings.language());
    // A read-only box shows no sign of the calendar behind it.
    m_txtdate->setAccessibleDescription(
        UiText("Space opens the calendar", "Leertaste öffnet den Kalender").in(state.settings.language()));
    // The first entry added to the empty box becomes current, which already sets reoccur to 0 and
    // marks a change. fill must therefore run after this loop to put the note's own value back and
    // clear the mark.
    for (const UiText &entry : reoccurEntries)
        m_cboreoccur->addItem(entry.in(state.settings.language()));

    // The note's text as the note shows it, in its colours and font, though never bold or italic.
    m_txtquillo->setPalette(note.textPalette());
    QFont font = note.textFont();
    font.setBold(false);
    font.setItalic(false);
    m_txtquillo->setFont(font);

    fill();
}

void frmalarm::buildControls()
{
    DialogForm &form = this->form();
    m_txtquillo = form.add<QPlainTextEdit>("txtquillo", {705, 60, 2550, 855});
    m_txtquillo->setReadOnly(true);
    form.label("Label3", {30, 60}, UiText("Quillo:"), m_txtquillo);

    m_txtdate = form.add<QLineEdit>("txtdate", {705, 960, 975, 285});
    m_txtdate->setReadOnly(true);
    // Room for the longest day the locale shows; a box cuts off what is put in beyond it.
    m_txtdate->setMaxLength(std::max(10, int(shortDateText(dateValue(QDate(2027, 12, 28)), QLocale()).size())));
    m_txtdate->installEventFilter(this);
    form.label("Label1", {30, 1005}, Texts::date, m_txtdate);

    m_txttime = form.add<QLineEdit>("txttime", {2160, 960, 1110, 285});
    form.setRoomFor(m_txttime, shortTimeText(timeValue(QTime(23, 58, 58)), QLocale()));
    form.label("Label2", {1725, 1005}, Texts::time, m_txttime);

    m_txtring = form.add<QLineEdit>("txtring", {705, 1290, 375, 285});
    // Two digits still allow 60 to 99, which ringChanged brings down to 59.
    m_txtring->setMaxLength(2);
    m_txtring->installEventFilter(this);
    form.label("Label4", {30, 1320}, UiText("Alarm:"), m_txtring);
    form.label("Label5", {1140, 1320}, Texts::minutesEarlier);

    m_cboreoccur = form.add<QComboBox>("cboreoccur", {705, 1620, 1515, 315});
    form.label("Label6", {30, 1680}, Texts::type, m_cboreoccur);

    m_cmdok = form.button("cmdok", {180, buttonsTop, 915, 300}, UiText("OK"));
    m_cmdclear = form.button("cmdclear", {1200, buttonsTop, 915, 300}, Texts::clear);
    m_cmdclear->setEnabled(false);
    auto *cmdcancel = form.button("cmdcancel", {2220, buttonsTop, 915, 300}, Texts::alarmCancel);
    setKeyButtons(m_cmdok, cmdcancel);

    // The handlers connected here also run when fill sets the boxes, not just when the user types.
    connect(m_txttime, &QLineEdit::textChanged, this, [this] {
        setPaletteColor(m_txttime, QPalette::Base, plainColor);
        m_timeChanged = true;
    });
    connect(m_txtring, &QLineEdit::textChanged, this, &frmalarm::ringChanged);
    connect(m_cboreoccur, &QComboBox::currentIndexChanged, this, [this](int index) {
        reoccur = qint16(index);
        m_reoccurChanged = true;
    });
    connect(m_cmdok, &QPushButton::clicked, this, &frmalarm::okClicked);
    connect(m_cmdclear, &QPushButton::clicked, this, &frmalarm::clearClicked);
    connect(cmdcancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmalarm::fill()
{
    m_txtquillo->setPlainText(m_note.text().replace(QLatin1String("\r\n"), QLatin1String("\n")));
    const NoteAlarm alarm = m_note.alarm();
    reoccur = alarm.alarmreoccur;
    m_txtdate->setText(shortDateText(alarm.alarmdate, QLocale()));
    m_txttime->setText(shortTimeText(alarm.alarmtime, QLocale()));
    // A single digit other than 0 gets a leading zero: 5 shows as "05", while 0 stays "0" and 15
    // stays "15".
    QString minutes = QString::number(alarm.ringearly);
    if (minutes.size() == 1 && minutes != QLatin1String("0"))
        minutes.prepend(QLatin1Char('0'));
    m_txtring->setText(minutes);
    m_cmdclear->setEnabled(true);
    m_cboreoccur->setCurrentIndex(reoccur);
    // Has to come last, as filling the boxes above sets the marks through their change signals.
    clearChangedMarks();
}

// What the program filled in is no change of the user's. The marks are cleared once, when
// the editor is filled, and not each time it becomes active again: a change typed before
// an alarm window or another program took the focus still arms the alarm.
void frmalarm::clearChangedMarks()
{
    m_timeChanged = m_ringChanged = m_reoccurChanged = false;
}

void frmalarm::ringChanged()
{
    setPaletteColor(m_txtring, QPalette::Base, plainColor);
    m_ringChanged = true;
    const auto minutes = toNumber(m_txtring->text());
    // Text that is no number is left alone here, since the user may still be typing; okClicked
    // refuses it.
    if (!minutes || std::floor(*minutes) <= mostMinutes)
        return;
    m_state.questions.ask(tooManyMinutesMessage(m_state.settings.language()));
    // Setting the text calls this method again, but 59 passes the check above, so the question
    // comes once. Typing 75 thus asks and leaves 59.
    m_txtring->setText(QString::number(mostMinutes));
}

void frmalarm::dateClicked()
{
    // The calendar needs a day to start from, so a date that cannot be read is replaced by
    // today's. It stays in the box even if no day is picked.
    if (!parseShortDate(m_txtdate->text(), QLocale()))
        m_txtdate->setText(shortDateText(dateValue(m_state.clock.now().date()), QLocale()));
    frmcal calendar(m_state, m_txtdate->text(), this);
    calendar.move(pos() + QPoint(0, m_cmdok->y()));
    calendar.exec();
    if (calendar.pickeddate)
        m_txtdate->setText(shortDateText(*calendar.pickeddate, QLocale()));
    // Set even when the calendar closes without a pick, so opening it and then pressing OK arms
    // the alarm again.
    datechanged = true;
}

void frmalarm::refuse(QLineEdit *edit)
{
    markBox(edit, true);
}

// Time and minutes are both checked before anything is stored. A refused box returns early, with
// the editor still open and the note unchanged.
void frmalarm::okClicked()
{
    const auto time = parseShortTime(m_txttime->text(), QLocale());
    if (!time) {
        refuse(m_txttime);
        return;
    }
    const auto minutes = toNumber(m_txtring->text());
    if (!minutes || *minutes < 0) {
        refuse(m_txtring);
        return;
    }
    // Starts from the note's present alarm, so whatever the boxes do not supply keeps its value:
    // the date if its text cannot be read, the minutes if they do not fit, and hasrung if nothing
    // was touched.
    NoteAlarm alarm = m_note.alarm();
    if (const auto date = parseShortDate(m_txtdate->text(), QLocale()))
        alarm.alarmdate = *date;
    alarm.alarmtime = *time;
    alarm.ringearly = roundToInt16(*minutes).value_or(alarm.ringearly);
    alarm.alarmreoccur = qint16(m_cboreoccur->currentIndex());
    // An alarm that has rung stays silent when OK is pressed without a change; a touched one is
    // due to ring again.
    if (datechanged || m_timeChanged || m_ringChanged || m_reoccurChanged)
        alarm.hasrung = false;
    // The note must have the new alarm before accept, because accept runs done, which calls
    // changed.
    m_note.setAlarm(alarm);
    accept();
}

// Disarms by setting hasrung and keeps the stored date, time and repetition. Edits in the boxes
// are dropped, though the question quotes the boxes. Any answer but Yes returns to the editor.
void frmalarm::clearClicked()
{
    if (m_state.settings.confirmDelete()) {
        const Answer answer = m_state.questions.ask(
            deleteAlarmQuestion(m_state.settings.language(), m_txtdate->text(), m_txttime->text()));
        if (answer != Answer::Yes)
            return;
    }
    NoteAlarm alarm = m_note.alarm();
    alarm.hasrung = true;
    m_note.setAlarm(alarm);
    accept();
}

// OK, Clear and Cancel all come through here, but only an accepted result counts as a change.
void frmalarm::done(int result)
{
    FixedDialog::done(result);
    if (result == Accepted)
        m_state.changed();
}

bool frmalarm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_txtring && event->type() == QEvent::KeyPress) {
        const auto code = typedCharacter(static_cast<QKeyEvent *>(event));
        // Returning true swallows the key before the box sees it. Keys that yield no character
        // code pass on.
        if (code && !isMinutesKey(*code))
            return true;
    } else if (watched == m_txtdate && event->type() == QEvent::MouseButtonRelease
               && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        dateClicked();
        return true;
    } else if (watched == m_txtdate && event->type() == QEvent::KeyPress
               && opensCalendar(static_cast<QKeyEvent *>(event))) {
        dateClicked();
        return true;
    }
    return FixedDialog::eventFilter(watched, event);
}

// exec runs its own event loop until the editor closes. The editor holds both arguments by
// reference, so the note must live until this returns.
void frmalarm::edit(AppState &state, AlarmHolder &note)
{
    frmalarm editor(state, note);
    editor.exec();
}
