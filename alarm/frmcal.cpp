#include "alarm/frmcal.h"

#include "core/appstate.h"
#include "core/texts.h"
#include "platform/palettecolor.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

namespace {

// The scroll bar's designed value: a year the calendar opens at changes it, and so fills
// the grid again.
constexpr int designedYear = 1996;
constexpr int cellWidth = 375;
constexpr int cellHeight = 195;

constexpr std::array<int, 6> rowTops{795, 1065, 1335, 1590, 1875, 2160};
constexpr std::array<int, 7> columnLefts{90, 510, 930, 1350, 1770, 2190, 2610};
// The weekday headers stand over the day columns, each as wide as a column with a hair
// between them: at a day cell's width a name such as "Mon" needs more, pushes the next
// ones along, and the last is cut at the frame.
constexpr int headerTop = 420;
constexpr int headerWidth = 400;
constexpr int headerShift = (headerWidth - cellWidth) / 2;

// The two frames, around the weekday headers and the day cells; the cells lie inside them.
constexpr QRectF headerFrame(30, 345, 3030, 330);
constexpr QRectF dayFrame(0, 720, 3045, 1710);

constexpr std::array<UiText, 12> monthNames{{
    {"January", "Januar"},
    {"February", "Februar"},
    {"March", "März"},
    {"April", "April"},
    {"May", "Mai"},
    {"June", "Juni"},
    {"July", "Juli"},
    {"August", "August"},
    {"September", "September"},
    {"October", "Oktober"},
    {"November", "November"},
    {"December", "Dezember"},
}};
constexpr std::array<UiText, 7> dayNames{{
    {"Sun", "Son"},
    {"Mon", "Mon"},
    {"Tue", "Die"},
    {"Wed", "Mit"},
    {"Thu", "Don"},
    {"Fri", "Fre"},
    {"Sat", "Sam"},
}};

// Monday first, as QDate counts them.
constexpr std::array<UiText, 7> weekdayNames{{
    {"Monday", "Montag"},
    {"Tuesday", "Dienstag"},
    {"Wednesday", "Mittwoch"},
    {"Thursday", "Donnerstag"},
    {"Friday", "Freitag"},
    {"Saturday", "Samstag"},
    {"Sunday", "Sonntag"},
}};

// A cell shows only its day's number; a screen reader says which day it is, whole, so
// that a step into another month or year is heard too.
QString spokenDay(QDate day, Language language)
{
    const QString weekday = weekdayNames[static_cast<std::size_t>(day.dayOfWeek() - 1)].in(language);
    const QString month = monthNames[static_cast<std::size_t>(day.month() - 1)].in(language);
    if (language == Language::German)
        return QStringLiteral("%1, %2. %3 %4").arg(weekday).arg(day.day()).arg(month).arg(day.year());
    return QStringLiteral("%1, %2 %3 %4").arg(weekday).arg(day.day()).arg(month).arg(day.year());
}

// Column is k % 7 and row is k / 7, so cell 8 lies in the second column of the second row, at 510,
// 1065. Cells 4 and 35 stand slightly off their columns and have a left edge of their own.
QPointF cellPlace(int k)
{
    double left = columnLefts[static_cast<std::size_t>(k % 7)];
    if (k == 4)
        left = 1785;
    else if (k == 35)
        left = 105;
    return {left, double(rowTops[static_cast<std::size_t>(k / 7)])};
}

QRectF headerPlace(int day)
{
    return {double(columnLefts[static_cast<std::size_t>(day)] - headerShift), double(headerTop), double(headerWidth),
            double(cellHeight)};
}

// A frame with a form of its own, for the cells it holds; a click on it is one on the
// window's background.
QFrame *addFrame(DialogForm &form, const char *name, const QRectF &place)
{
    auto *frame = form.add<QFrame>(name, place);
    frame->setFrameShape(QFrame::Box);
    // Constructed with the frame as its parent, the layout becomes the frame's layout, which
    // addCell fetches again and casts. A frame made in another way would break that cast.
    new TwipsLayout(frame, place.width(), place.height());
    return frame;
}

// A day of the month: the keyboard stops on it, and Return picks it.
class DayCell final : public QLabel
{
public:
    using QLabel::QLabel;
};

// To a screen reader a day is an item of the month, not a line of text: a window's lines
// are read out as it opens, and every day of a month would be before the one the keyboard
// is on.
QAccessibleInterface *dayCellAccessible(const QString &, QObject *object)
{
    auto *day = dynamic_cast<DayCell *>(object);
    return day ? new QAccessibleWidget(day, QAccessible::ListItem) : nullptr;
}

QLabel *addCell(QFrame *frame, const QRectF &frameTwips, const QRectF &place, bool day)
{
    QLabel *label = day ? new DayCell(frame) : new QLabel(frame);
    static_cast<TwipsLayout *>(frame->layout())->add(label, place.translated(-frameTwips.topLeft()));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

frmcal::frmcal(const AppState &state, const QString &startdate, QWidget *parent)
    : FixedDialog(3105, 2490, parent)
    , m_language(state.settings.language())
{
    setObjectName(QStringLiteral("frmcal"));
    static const bool accessible = [] {
        QAccessible::installFactory(dayCellAccessible);
        return true;
    }();
    Q_UNUSED(accessible);
    const Language language = m_language;
    if (const auto start = parseShortDate(startdate, QLocale()))
        m_start = datePart(*start);

    m_cbomonth = form().add<QComboBox>("cbomonth", {120, 15, 1275, 315});
    form().setText(m_cbomonth, {"month", "Monat"});

    m_lblyear = form().add<QLabel>("lblyear", {1590, 45, 675, 255});
    m_lblyear->setAlignment(Qt::AlignCenter);
    m_lblyear->setAutoFillBackground(true);
    m_lblyear->setBackgroundRole(QPalette::Base);
    m_lblyear->setForegroundRole(QPalette::Text);

    m_hscroll1 = form().add<QScrollBar>("HScroll1", {2280, 45, 600, 255});
    m_hscroll1->setOrientation(Qt::Horizontal);
    m_hscroll1->setRange(firstYear, lastYear);
    m_hscroll1->setValue(designedYear);
    // Tab walks the month, the year and the days, and comes back round.
    m_hscroll1->setFocusPolicy(Qt::StrongFocus);
    // Right and Up go to later years, as the bar's right arrow does.
    m_hscroll1->setInvertedControls(false);
    form().setText(m_hscroll1, {"year", "Jahr"});

    m_shape2 = addFrame(form(), "Shape2", headerFrame);
    m_shape1 = addFrame(form(), "Shape1", dayFrame);
    for (int i = 0; i < int(m_label1.size()); ++i) {
        const bool header = i >= dayCells;
        QLabel *label = header ? addCell(m_shape2, headerFrame, headerPlace(i - dayCells), false)
                               : addCell(m_shape1, dayFrame, QRectF(cellPlace(i), QSizeF(cellWidth, cellHeight)), true);
        label->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        label->setAutoFillBackground(!header);
        label->installEventFilter(this);
        m_label1[static_cast<std::size_t>(i)] = label;
    }
    showTexts(language);

    // Creation, step by step; a step that has nothing to work on is passed over.
    for (const UiText &name : monthNames)
        m_monthnames << name.in(language);
    for (int d = 0; d < 7; ++d)
        m_label1[static_cast<std::size_t>(dayCells + d)]->setText(dayNames[static_cast<std::size_t>(d)].in(language));
    setWindowTitle(Texts::current.in(language) + startdate);
    if (m_start.isValid())
        m_lblyear->setText(QString::number(m_start.year()));

    connect(m_cbomonth, &QComboBox::currentIndexChanged, this,
            [this](int index) { calcdays(index + 1, m_lblyear->text().toInt()); });
    fillcbomonth();

    bool isNumber = false;
    const int year = m_lblyear->text().toInt(&isNumber);
    connect(m_hscroll1, &QScrollBar::valueChanged, this, &frmcal::yearScrolled);
    m_hscroll1->setValue(isNumber && year >= firstYear ? year : firstYear);
}

void frmcal::fillcbomonth()
{
    // Adding to the empty box selects January and fills the grid once; the next line moves to the
    // start month and fills it again. January has 31 days, so the passing fill can't shorten the
    // selected day.
    m_cbomonth->addItems(m_monthnames);
    m_cbomonth->setCurrentIndex(m_start.isValid() ? m_start.month() - 1 : -1);
}

void frmcal::yearScrolled(int year)
{
    m_lblyear->setText(QString::number(year));
    calcdays(m_cbomonth->currentIndex() + 1, year);
}

void frmcal::calcdays(int currentmonth, int currentyear)
{
    const QDate first(currentyear, currentmonth, 1);
    if (!first.isValid())
        return;
    const int offset = first.dayOfWeek() % 7; // Sunday first
    for (int k = 0; k < dayCells; ++k) {
        m_label1[static_cast<std::size_t>(k)]->clear();
        m_label1[static_cast<std::size_t>(k)]->setAccessibleName(QString());
        setPaletteColor(m_label1[static_cast<std::size_t>(k)], QPalette::Window, plainColor);
    }
    // The keyboard stays at its day of the month, or the last day of a shorter month.
    if (m_selected.isValid() || m_start.isValid()) {
        const int day = (m_selected.isValid() ? m_selected : m_start).day();
        m_selected = QDate(currentyear, currentmonth, std::min(day, first.daysInMonth()));
    } else {
        m_selected = first;
    }
    // The start day is marked in its month of every year.
    const bool startMonth = m_start.isValid() && m_start.month() == currentmonth;
    for (int d = 1; d <= first.daysInMonth(); ++d) {
        QLabel *cell = m_label1[static_cast<std::size_t>(d + offset - 1)];
        cell->setText(QString::number(d));
        cell->setAccessibleName(spokenDay(QDate(currentyear, currentmonth, d), m_language));
        if (startMonth && m_start.day() == d)
            setPaletteColor(cell, QPalette::Window, markColor);
    }
    showSelection();
}

// An empty cell or a weekday header leaves pickeddate empty, so a click there closes the calendar
// as rejected.
void frmcal::cellClicked(int index)
{
    const QString day = m_label1[static_cast<std::size_t>(index)]->text();
    if (!day.isEmpty() && index < dayCells) {
        const QDate picked(m_lblyear->text().toInt(), m_cbomonth->currentIndex() + 1, day.toInt());
        if (picked.isValid())
            pickeddate = dateValue(picked);
    }
    done(pickeddate ? Accepted : Rejected);
}

bool frmcal::eventFilter(QObject *watched, QEvent *event)
{
    // Labels have no click signal, so the release is caught here. Returning true keeps it from
    // also reaching the window as a click on the background.
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto it = std::find(m_label1.cbegin(), m_label1.cend(), watched);
        if (it != m_label1.cend()) {
            cellClicked(int(it - m_label1.cbegin()));
            return true;
        }
    }
    return FixedDialog::eventFilter(watched, event);
}

void frmcal::mouseReleaseEvent(QMouseEvent *event)
{
    // Only the window's own background and the frames: a release that a control let
    // through is no click on it.
    QWidget *under = childAt(event->position().toPoint());
    if (!under || under == m_shape1 || under == m_shape2)
        done(Rejected);
    else
        FixedDialog::mouseReleaseEvent(event);
}

void frmcal::showEvent(QShowEvent *event)
{
    FixedDialog::showEvent(event);
    // The constructor fills the grid while the window is still hidden, when showSelection draws
    // the frame but sets no focus; this call makes up for it.
    showSelection();
}

void frmcal::keyPressEvent(QKeyEvent *event)
{
    // Arrow keys on the number pad carry KeypadModifier and still count; with another modifier the
    // key goes to the base class.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        FixedDialog::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        selectDay(m_selected.addDays(-1));
        break;
    case Qt::Key_Right:
        selectDay(m_selected.addDays(1));
        break;
    case Qt::Key_Up:
        selectDay(m_selected.addDays(-7));
        break;
    case Qt::Key_Down:
        selectDay(m_selected.addDays(7));
        break;
    case Qt::Key_PageUp:
        selectDay(m_selected.addMonths(-1));
        break;
    case Qt::Key_PageDown:
        selectDay(m_selected.addMonths(1));
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // An empty grid has no cell for the day, and Enter then does nothing.
        if (QLabel *cell = cellOf(m_selected))
            cellClicked(int(std::find(m_label1.cbegin(), m_label1.cend(), cell) - m_label1.cbegin()));
        break;
    case Qt::Key_Escape:
        // As a click on the background: closed without a pick.
        done(Rejected);
        break;
    default:
        FixedDialog::keyPressEvent(event);
        return;
    }
    event->accept();
}

// Days outside 1964 to 2099 are ignored, so the right arrow on 31 December 2099 stays put. An
// invalid day, as when no month has been chosen yet, is ignored too.
void frmcal::selectDay(QDate day)
{
    if (!day.isValid() || day.year() < firstYear || day.year() > lastYear)
        return;
    // Has to be set before the grid is filled, since calcdays takes the day of the month from it.
    m_selected = day;
    {
        // The month first, then the year: each fills the grid, the last one for this day.
        const QSignalBlocker quiet(m_cbomonth);
        m_cbomonth->setCurrentIndex(day.month() - 1);
    }
    // The bar signals a changed value alone, so within the same year the grid must be filled
    // directly. From 31 December 1999 to the next day the bar moves to 2000, and yearScrolled
    // fills January with the 1st selected.
    if (m_hscroll1->value() != day.year())
        m_hscroll1->setValue(day.year());
    else
        calcdays(day.month(), day.year());
}

// Compares the day number alone, so the date must belong to the month on display; any other month
// would yield a cell of the wrong date.
QLabel *frmcal::cellOf(QDate day) const
{
    if (!day.isValid())
        return nullptr;
    const QString text = QString::number(day.day());
    for (int k = 0; k < dayCells; ++k)
        if (m_label1[static_cast<std::size_t>(k)]->text() == text)
            return m_label1[static_cast<std::size_t>(k)];
    return nullptr;
}

// The day the keyboard stands at has a frame, and is the days' one stop for Tab. It takes
// the focus, for screen readers, when the keyboard is on the days, and leaves it on the
// month or the year while they change the month shown.
void frmcal::showSelection()
{
    QWidget *focused = focusWidget();
    const bool onDays = !focused || std::find(m_label1.cbegin(), m_label1.cend(), focused) != m_label1.cend();
    QLabel *selected = cellOf(m_selected);
    for (int k = 0; k < dayCells; ++k) {
        QLabel *cell = m_label1[static_cast<std::size_t>(k)];
        cell->setFrameShape(cell == selected ? QFrame::Box : QFrame::NoFrame);
        cell->setFocusPolicy(cell == selected ? Qt::TabFocus : Qt::NoFocus);
    }
    if (selected && isVisible() && onDays)
        selected->setFocus();
}
