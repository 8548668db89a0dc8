#include "alarm/frmalarm.h"

#include "alarm/frmcal.h"
#include "core/appstate.h"
#include "core/clock.h"
#include "core/convert.h"
#include "core/questions.h"
#include "core/stringtable.h"
#include "note/livenotes.h"
#include "note/notetext.h"
#include "note/quillo.h"
#include "platform/palettecolor.h"
#include "platform/screen.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cmath>

namespace {

constexpr int mostMinutes = 59;
// Twips below the editor's top edge: the row of buttons, where the calendar opens too.
constexpr double buttonsTop = 2040;

const QStringList englishEntries{"one time", "daily", "weekly", "monthly", "yearly"};
const QStringList germanEntries{"einmal", "taeglich", "woechentlich", "monatlich", "jaehrlich"};

QLabel *caption(const char *name, int left, int top, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->move(twipsToPixelsX(left), twipsToPixelsY(top));
    return label;
}

void setText(QWidget *parent, const char *name, const QString &text)
{
    if (auto *label = parent->findChild<QLabel *>(QLatin1String(name))) {
        label->setText(text);
        label->adjustSize();
    } else if (auto *button = parent->findChild<QPushButton *>(QLatin1String(name))) {
        button->setText(text);
    }
}

QLineEdit *box(const char *name, const QRect &place, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(place);
    return edit;
}

QPushButton *button(const char *name, int left, QWidget *parent)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(twipsToPixels(left, buttonsTop, 915, 300));
    b->setAutoDefault(false);
    return b;
}

bool isMinutesKey(int code)
{
    constexpr int backspace = 8, tab = 9, enter = 13, escape = 27;
    // Tab, Enter and Escape belong to the dialog, which sees them before the box does.
    return (code >= '0' && code <= '9') || code == backspace || code == tab || code == enter || code == escape;
}

} // namespace

frmalarm::frmalarm(AppState &state, quillo &note, QWidget *parent)
    : FixedDialog(3345, 2445, parent)
    , m_state(state)
    , m_note(note)
{
    setObjectName(QStringLiteral("frmalarm"));
    setWindowTitle(QStringLiteral("Alarm"));
    buildControls();
    setTexts();

    // The note's text as the note shows it, in its colours and font, though never bold or italic.
    if (const auto *text = note.findChild<NoteText *>(QStringLiteral("txtquillo"))) {
        m_txtquillo->setPalette(text->palette());
        QFont font = text->font();
        font.setBold(false);
        font.setItalic(false);
        m_txtquillo->setFont(font);
    }

    fill();
}

void frmalarm::buildControls()
{
    caption("Label3", 30, 60, this);
    m_txtquillo = new QPlainTextEdit(this);
    m_txtquillo->setObjectName(QStringLiteral("txtquillo"));
    m_txtquillo->setGeometry(twipsToPixels(705, 60, 2550, 855));
    m_txtquillo->setReadOnly(true);

    caption("Label1", 30, 1005, this);
    m_txtdate = box("txtdate", twipsToPixels(705, 960, 975, 285), this);
    m_txtdate->setReadOnly(true);
    m_txtdate->setMaxLength(10);
    m_txtdate->installEventFilter(this);

    caption("Label2", 1725, 1005, this);
    m_txttime = box("txttime", twipsToPixels(2160, 960, 1110, 285), this);

    caption("Label4", 30, 1320, this);
    m_txtring = box("txtring", twipsToPixels(705, 1290, 375, 285), this);
    m_txtring->setMaxLength(2);
    m_txtring->installEventFilter(this);
    caption("Label5", 1140, 1320, this);

    caption("Label6", 30, 1680, this);
    m_cboreoccur = new QComboBox(this);
    m_cboreoccur->setObjectName(QStringLiteral("cboreoccur"));
    m_cboreoccur->setGeometry(twipsToPixels(705, 1620, 1515, 315));

    button("cmdok", 180, this)->setText(QStringLiteral("OK"));
    button("cmdclear", 1200, this)->setEnabled(false);
    button("cmdcancel", 2220, this);

    // A screen reader names each box after the caption beside it.
    for (const auto &[label, buddy] : {std::pair{"Label3", "txtquillo"}, {"Label1", "txtdate"},
                                       {"Label2", "txttime"}, {"Label4", "txtring"}, {"Label6", "cboreoccur"}})
        findChild<QLabel *>(QLatin1String(label))->setBuddy(findChild<QWidget *>(QLatin1String(buddy)));

    connect(m_txttime, &QLineEdit::textChanged, this, [this] {
        setPaletteColor(m_txttime, QPalette::Base, plainColor);
        m_timeChanged = true;
    });
    connect(m_txtring, &QLineEdit::textChanged, this, &frmalarm::ringChanged);
    connect(m_cboreoccur, &QComboBox::currentIndexChanged, this, [this](int index) {
        reoccur = qint16(index);
        m_reoccurChanged = true;
    });
    connect(findChild<QPushButton *>("cmdok"), &QPushButton::clicked, this, &frmalarm::okClicked);
    connect(findChild<QPushButton *>("cmdclear"), &QPushButton::clicked, this, &frmalarm::clearClicked);
    connect(findChild<QPushButton *>("cmdcancel"), &QPushButton::clicked, this, &QDialog::reject);
}

void frmalarm::setTexts()
{
    const qint16 language = m_state.settings.language;
    setText(this, "Label1", pickText(language, 140, 60));
    setText(this, "Label2", pickText(language, 141, 61));
    setText(this, "Label5", pickText(language, 142, 62));
    setText(this, "cmdclear", pickText(language, 143, 63));
    setText(this, "cmdcancel", pickText(language, 144, 64));
    setText(this, "Label6", pickText(language, 68, 67));
    setText(this, "Label3", QStringLiteral("Quillo:"));
    setText(this, "Label4", QStringLiteral("Alarm:"));
    m_cboreoccur->addItems(language == 1 ? germanEntries : englishEntries);
}

void frmalarm::fill()
{
    m_txtquillo->setPlainText(m_note.text().replace(QLatin1String("\r\n"), QLatin1String("\n")));
    reoccur = m_note.alarmreoccur;
    m_txtdate->setText(shortDateText(m_note.alarmdate));
    m_txttime->setText(longTimeText(m_note.alarmtime));
    QString minutes = QString::number(m_note.ringearly);
    if (minutes.size() == 1 && minutes != QLatin1String("0"))
        minutes.prepend(QLatin1Char('0'));
    m_txtring->setText(minutes);
    findChild<QPushButton *>("cmdclear")->setEnabled(true);
    m_cboreoccur->setCurrentIndex(reoccur);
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
    if (!minutes || std::floor(*minutes) <= mostMinutes)
        return;
    const bool german = m_state.settings.language == 1;
    m_state.questions.ask({Question::Kind::Warning,
                           german ? QStringLiteral("Aufgepasst") : QStringLiteral("Attention"), m_state.mes});
    m_txtring->setText(QString::number(mostMinutes));
}

void frmalarm::dateClicked()
{
    if (!parseDateValue(m_txtdate->text()))
        m_txtdate->setText(shortDateText(dateValue(m_state.clock.now().date())));
    frmcal calendar(m_state, m_txtdate->text(), this);
    calendar.move(pos() + QPoint(0, twipsToPixelsY(buttonsTop)));
    calendar.exec();
    if (calendar.pickeddate)
        m_txtdate->setText(shortDateText(*calendar.pickeddate));
    datechanged = true;
}

void frmalarm::refuse(QLineEdit *edit)
{
    markBox(edit, true);
}

void frmalarm::okClicked()
{
    const auto time = parseTimeOfDay(m_txttime->text());
    if (!time) {
        refuse(m_txttime);
        return;
    }
    const auto minutes = toNumber(m_txtring->text());
    if (!minutes || *minutes < 0) {
        refuse(m_txtring);
        return;
    }
    if (const auto date = parseDateValue(m_txtdate->text()))
        m_note.alarmdate = *date;
    m_note.alarmtime = *time;
    m_note.ringearly = roundToInt16(*minutes).value_or(m_note.ringearly);
    m_note.alarmreoccur = qint16(m_cboreoccur->currentIndex());
    if (datechanged || m_timeChanged || m_ringChanged || m_reoccurChanged)
        m_note.hasrung = false;
    accept();
}

void frmalarm::clearClicked()
{
    if (textToBoolean(m_state.settings.confirmdelete).value_or(true)) {
        const bool german = m_state.settings.language == 1;
        const QString alarm = m_txtdate->text() + QLatin1Char(' ') + m_txttime->text() + QStringLiteral(" ?");
        const Answer answer = m_state.questions.ask(
            {Question::Kind::YesNo, german ? QStringLiteral("Aufgepaßt") : QStringLiteral("Attention"),
             (german ? QStringLiteral("Alarm löschen: ") : QStringLiteral("Delete alarm: ")) + alarm});
        if (answer != Answer::Yes)
            return;
    }
    m_note.hasrung = true;
    accept();
}

void frmalarm::done(int result)
{
    FixedDialog::done(result);
    restoreTopmostNotes(m_state);
    if (result == Accepted)
        m_state.changed();
}

bool frmalarm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_txtring && event->type() == QEvent::KeyPress) {
        const auto code = typedCharacter(static_cast<QKeyEvent *>(event));
        if (code && !isMinutesKey(*code))
            return true;
    } else if (watched == m_txtdate && event->type() == QEvent::MouseButtonRelease
               && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        dateClicked();
        return true;
    }
    return FixedDialog::eventFilter(watched, event);
}

void frmalarm::edit(AppState &state, quillo &note)
{
    frmalarm editor(state, note);
    editor.exec();
}
