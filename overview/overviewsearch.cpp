#include "overview/overviewsearch.h"

#include "core/uitext.h"
#include "overview/overviewlist.h"
#include "platform/noticelabel.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

constexpr UiText searchName("search Quillos", "Quillos suchen");
constexpr UiText foundCount("%1 of %2 found", "%1 von %2 gefunden");
constexpr UiText clearName("clear the search", "Suche leeren");

} // namespace

OverviewSearch::OverviewSearch(OverviewList &list, QWidget *window)
    : QObject(window)
    , m_list(list)
    , m_box(new QLineEdit(window))
    , m_count(noticeLabel(window))
    , m_row(new QHBoxLayout)
{
    m_box->setObjectName(QStringLiteral("txtSearch"));
    m_box->setClearButtonEnabled(true);
    m_box->installEventFilter(this);
    m_count->setObjectName(QStringLiteral("lblFound"));
    m_row->addWidget(m_box, 1);
    m_row->addWidget(m_count);
    setLanguage(m_language);
    connect(m_box, &QLineEdit::textChanged, this, &OverviewSearch::search);
    connect(m_box, &QLineEdit::returnPressed, this, &OverviewSearch::chooseFirstMatch);
}

void OverviewSearch::setLanguage(Language language)
{
    m_language = language;
    m_box->setAccessibleName(searchName.in(language));
    m_box->setPlaceholderText(searchName.in(language));
    // The box's own button, which shows once there is something to clear.
    for (QToolButton *clear : m_box->findChildren<QToolButton *>())
        clear->setAccessibleName(clearName.in(language));
    if (!m_search.isEmpty())
        filter();
}

void OverviewSearch::setNoteText(int slot, const QString &text)
{
    m_folded.insert(slot, foldedForSearch(text));
    if (!m_search.isEmpty())
        filter();
}

// Once its item is gone.
void OverviewSearch::forget(int slot)
{
    m_folded.remove(slot);
    if (!m_search.isEmpty())
        filter();
}

void OverviewSearch::find(const QString &text)
{
    if (!text.isEmpty())
        m_box->setText(text);
    // Chosen once the box has the focus, which a screen reader is told of first.
    m_box->setFocus(Qt::ShortcutFocusReason);
    m_box->selectAll();
}

bool OverviewSearch::clear()
{
    if (m_box->text().isEmpty())
        return false;
    m_box->clear();
    return true;
}

void OverviewSearch::search(const QString &typed)
{
    m_search = NoteSearch(typed);
    filter();
}

void OverviewSearch::filter()
{
    tellCount(m_list.showOnly([this](int slot) { return shows(slot); }));
}

bool OverviewSearch::shows(int slot) const
{
    return m_search.isEmpty() || m_search.matches(m_folded.value(slot));
}

// Said only while a search is on: the list alone says it all otherwise. A screen reader
// says it as it changes, and with the box as the keyboard comes to it.
void OverviewSearch::tellCount(int shown)
{
    const QString told = m_search.isEmpty() ? QString() : foundCount.in(m_language).arg(shown).arg(m_list.count());
    tellNotice(m_count, told);
    m_box->setAccessibleDescription(told);
}

void OverviewSearch::chooseFirstMatch()
{
    QListWidgetItem *first = m_list.firstShown();
    if (!first)
        return;
    m_list.setCurrentItem(first);
    emit firstMatchChosen(OverviewList::tagOf(first));
}

void OverviewSearch::enterList()
{
    if (QListWidgetItem *first = m_list.firstShown()) {
        m_list.setCurrentItem(first);
        m_list.setFocus(Qt::TabFocusReason);
    }
}

// Reached by Tab, Shift+Tab or a shortcut, the box chooses what it holds as it takes the
// focus, and tells a screen reader of its caret before the toolkit tells of the focus: the
// reader then takes the box for where it already was and does not say its name. The box
// takes the focus plainly, and chooses its text once the focus has been told.
bool OverviewSearch::takesFocusPlainly(const QEvent *event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::ShortcutFocusReason)
        return false;
    QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(m_box, &plain);
    QMetaObject::invokeMethod(m_box, &QLineEdit::selectAll, Qt::QueuedConnection);
    return true;
}

bool OverviewSearch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box && event->type() == QEvent::FocusIn && takesFocusPlainly(event))
        return true;
    if (watched == m_box && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier) {
            enterList();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
