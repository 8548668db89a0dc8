#include "alarm/frmcal.h"

#include "platform/palettecolor.h"
#include "core/appstate.h"
#include "core/stringtable.h"
#include "platform/screen.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

// The scroll bar's designed value: a year the calendar opens at changes it, and so fills
// the grid again.
constexpr int designedYear = 1996;
constexpr int cellWidth = 375;
constexpr int cellHeight = 195;

constexpr std::array<int, 6> rowTops{795, 1065, 1335, 1590, 1875, 2160};
constexpr std::array<int, 7> columnLefts{90, 510, 930, 1350, 1770, 2190, 2610};
constexpr std::array<int, 7> headerLefts{90, 510, 930, 1320, 1785, 2160, 2610};
constexpr int headerTop = 420;

const QStringList englishMonths{"January", "February", "March",     "April",   "May",      "June",
                                "July",    "August",   "September", "October", "November", "December"};
const QStringList germanMonths{"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                               "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
const QStringList englishDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const QStringList germanDays{"Son", "Mon", "Die", "Mit", "Don", "Fre", "Sam"};

QPoint cellPlace(int k)
{
    int left = columnLefts[static_cast<std::size_t>(k % 7)];
    if (k == 4)
        left = 1785;
    else if (k == 35)
        left = 105;
    return {left, rowTops[static_cast<std::size_t>(k / 7)]};
}

QFrame *frameRect(const QRect &place, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(place);
    // Clicks go through to the window's background.
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    return frame;
}

} // namespace

frmcal::frmcal(const AppState &state, const QString &startdate, QWidget *parent)
    : FixedDialog(3105, 2490, parent)
{
    setObjectName(QStringLiteral("frmcal"));
    const bool german = state.settings.language == 1;
    if (const auto start = parseDateValue(startdate))
        m_start = datePart(*start);

    m_cbomonth = new QComboBox(this);
    m_cbomonth->setObjectName(QStringLiteral("cbomonth"));
    m_cbomonth->setGeometry(twipsToPixels(120, 15, 1275, 315));

    m_lblyear = new QLabel(this);
    m_lblyear->setObjectName(QStringLiteral("lblyear"));
    m_lblyear->setGeometry(twipsToPixels(1590, 45, 675, 255));
    m_lblyear->setAlignment(Qt::AlignCenter);
    m_lblyear->setAutoFillBackground(true);
    m_lblyear->setBackgroundRole(QPalette::Base);
    m_lblyear->setForegroundRole(QPalette::Text);

    m_hscroll1 = new QScrollBar(Qt::Horizontal, this);
    m_hscroll1->setObjectName(QStringLiteral("HScroll1"));
    m_hscroll1->setGeometry(twipsToPixels(2280, 45, 600, 255));
    m_hscroll1->setRange(firstYear, lastYear);
    m_hscroll1->setValue(designedYear);

    frameRect(twipsToPixels(30, 345, 3030, 330), this)->setObjectName(QStringLiteral("Shape2"));
    frameRect(twipsToPixels(0, 720, 3045, 1710), this)->setObjectName(QStringLiteral("Shape1"));

    for (int i = 0; i < int(m_label1.size()); ++i) {
        const bool header = i >= dayCells;
        const QPoint place = header ? QPoint(headerLefts[static_cast<std::size_t>(i - dayCells)], headerTop)
                                    : cellPlace(i);
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        label->setGeometry(twipsToPixels(place.x(), place.y(), cellWidth, cellHeight));
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(!header);
        label->installEventFilter(this);
        m_label1[static_cast<std::size_t>(i)] = label;
    }

    // Creation, step by step; a step that has nothing to work on is passed over.
    m_monthnames = german ? germanMonths : englishMonths;
    const QStringList &days = german ? germanDays : englishDays;
    for (int d = 0; d < 7; ++d)
        m_label1[static_cast<std::size_t>(dayCells + d)]->setText(days.at(d));
    setWindowTitle(pickText(state.settings.language, 71, 70) + startdate);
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
        setPaletteColor(m_label1[static_cast<std::size_t>(k)], QPalette::Window, plainColor);
    }
    // The start day is marked in its month of every year.
    const bool startMonth = m_start.isValid() && m_start.month() == currentmonth;
    for (int d = 1; d <= first.daysInMonth(); ++d) {
        QLabel *cell = m_label1[static_cast<std::size_t>(d + offset - 1)];
        cell->setText(QString::number(d));
        if (startMonth && m_start.day() == d)
            setPaletteColor(cell, QPalette::Window, markColor);
    }
}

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
    // Only the window's own background: a release that a control let through is no click on it.
    if (!childAt(event->position().toPoint()))
        done(Rejected);
    else
        FixedDialog::mouseReleaseEvent(event);
}
