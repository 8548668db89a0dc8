#include "overview/frmoverview.h"

#include "core/appstate.h"
#include "core/overviewplace.h"
#include "core/texts.h"
#include "overview/overviewlist.h"
#include "overview/overviewsearch.h"
#include "platform/menubutton.h"
#include "platform/pictures.h"
#include "platform/screen.h"
#include "platform/windowsystem.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The list starts a little below the tool bar.
constexpr double listGap = 30; // twips

struct ButtonTip {
    int index;
    UiText text;
};

constexpr ButtonTip buttonTips[] = {
    {2, {"large icons", "große Symbole"}},
    {3, {"list", "Liste"}},
    {4, {"new", "neu"}},
};

constexpr UiText recentlyDeletedText{"recently deleted", "zuletzt gelöscht"};

} // namespace

frmoverview::frmoverview(AppState &state)
    : m_state(state)
{
    setObjectName(QStringLiteral("frmoverview"));
    setWindowIcon(overviewImage(OverviewImage::ShownStack));

    const OverviewPlace place = readOverviewPlace(state.store, screenWidthTwips(), screenHeightTwips());
    setGeometry(twipsToPixels(place.left, place.top, place.width, place.height));

    // Made in the order they stand, which is the order a screen reader finds them in:
    // the list, which the search works on, joins the window after it.
    buildToolBar();
    m_listView1 = new OverviewList(nullptr);
    m_search = new OverviewSearch(*m_listView1, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(twipsToPixelsY(listGap));
    layout->addWidget(m_toolbar1);
    layout->addLayout(m_search->row());
    layout->addWidget(m_listView1);

    orderTabs();

    labelInLanguage();
    m_listView1->setView(place.view);

    connect(m_listView1, &OverviewList::doubleClickedOnList, this, &frmoverview::doubleClicked);
    connect(m_listView1, &OverviewList::released, this, &frmoverview::mouseReleased);
    connectKeys();
    connect(m_search, &OverviewSearch::firstMatchChosen, this, &frmoverview::bringUp);
    new QShortcut(QKeySequence::Find, this, [this] { findNotes(); });
}

void frmoverview::connectKeys()
{
    connect(m_listView1, &OverviewList::bringUpAsked, this, &frmoverview::bringUp);
    connect(m_listView1, &OverviewList::menuAsked, this, [this](int slot, const QPoint &at) {
        emit noteChosen(slot);
        emit noteMenuRequested(at);
    });
    connect(m_listView1, &OverviewList::deleteAsked, this, [this](int slot) {
        emit noteChosen(slot);
        emit deleteRequested();
    });
}

// The tool bar comes first, then the search, as they stand above the list, whatever was
// made first.
void frmoverview::orderTabs()
{
    QWidget *previous = nullptr;
    for (QAction *action : m_toolbar1->actions()) {
        QWidget *button = m_toolbar1->widgetForAction(action);
        if (!button || action->isSeparator())
            continue;
        if (previous)
            setTabOrder(previous, button);
        previous = button;
    }
    if (previous)
        setTabOrder(previous, m_search->box());
    setTabOrder(m_search->box(), m_listView1);
}

void frmoverview::buildToolBar()
{
    m_toolbar1 = new QToolBar(this);
    m_toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar1->setIconSize(QSize(16, 16));
    m_toolbar1->addSeparator();
    connect(m_toolbar1->addAction(overviewImage(OverviewImage::LargeIconsView), QString()), &QAction::triggered, this,
            [this] { m_listView1->setView(ListViewCode::LargeIcons); });
    connect(m_toolbar1->addAction(overviewImage(OverviewImage::ListView), QString()), &QAction::triggered, this,
            [this] { m_listView1->setView(ListViewCode::List); });
    // The new note's item is appended by the making of the note itself.
    connect(m_toolbar1->addAction(overviewImage(OverviewImage::ShownStack), QString()), &QAction::triggered, this,
            &frmoverview::newNoteRequested);
    m_toolbar1->addSeparator();
    // After the buttons that act on the list, being none of its views.
    m_recentlyDeleted = m_toolbar1->addAction(binIcon(), QString());
    m_recentlyDeleted->setObjectName(QStringLiteral("recentlydeleted"));
    connect(m_recentlyDeleted, &QAction::triggered, this, &frmoverview::recentlyDeletedRequested);
    // Within reach of the keyboard, as every button is.
    for (QAction *action : m_toolbar1->actions())
        if (QWidget *button = m_toolbar1->widgetForAction(action); button && !action->isSeparator())
            button->setFocusPolicy(Qt::TabFocus);
    nameOverflowButton();
}

// The tool bar's own button for the buttons a narrow window has no room for.
void frmoverview::nameOverflowButton()
{
    if (auto *more = m_toolbar1->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(tr("more buttons"));
}

void frmoverview::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        nameOverflowButton();
    QWidget::changeEvent(event);
}

QAction *frmoverview::button(int index) const
{
    return m_toolbar1->actions().value(index - 1);
}

void frmoverview::addMenuButton(QMenu *menu)
{
    auto *button = new QAction(programIcon(), QStringLiteral("Quillos"), m_toolbar1);
    button->setObjectName(QStringLiteral("traymenubutton"));
    button->setMenu(menu);
    QToolButton *tool = reachableMenuButton(button, m_toolbar1);
    tool->setIconSize(m_toolbar1->iconSize());
    m_toolbar1->addWidget(tool);
    orderTabs();
}

void frmoverview::labelInLanguage()
{
    const Language language = m_state.settings.language();
    // Only the English title starts with a blank; the settings dialog's relabelling gives
    // it one in both languages.
    setWindowTitle(UiText(" Quillos ", "Quillos ").in(language) + Texts::overview.in(language));
    for (const ButtonTip &tip : buttonTips) {
        // The text names the picture-only button for screen readers; the tip follows it.
        button(tip.index)->setText(tip.text.in(language));
    }
    m_recentlyDeleted->setText(recentlyDeletedText.in(language));
    m_listView1->setLanguage(language);
    m_search->setLanguage(language);
}

QString frmoverview::noteText(int slot) const
{
    const NoteEntry *note = m_state.notes.entry(slot);
    return note ? note->record.text : QString();
}

void frmoverview::appendItem(int slot, const QString &text, const QColor &colour, bool shown)
{
    m_listView1->appendItem(slot, text, shown, colour);
    m_search->setNoteText(slot, noteText(slot));
}

void frmoverview::setShownImage(int slot, bool shown)
{
    if (QListWidgetItem *item = m_listView1->findByTag(slot))
        m_listView1->setImage(item, shown);
}

void frmoverview::setItemColour(int slot, const QColor &colour)
{
    if (QListWidgetItem *item = m_listView1->findByTag(slot))
        m_listView1->setColour(item, colour);
}

// A caption is told with every change of its note's text, which the search takes then.
void frmoverview::setItemText(int slot, const QString &text)
{
    QListWidgetItem *item = m_listView1->findByTag(slot);
    if (!item)
        return;
    item->setText(text);
    m_search->setNoteText(slot, noteText(slot));
}

void frmoverview::removeItem(int slot)
{
    m_listView1->removeByTag(slot);
    m_search->forget(slot);
}

OverviewTexts frmoverview::texts() const
{
    OverviewTexts texts{windowTitle(), {}};
    for (int index : {2, 3, 4})
        texts.toolTips << button(index)->toolTip();
    return texts;
}

void frmoverview::setTexts(const OverviewTexts &texts)
{
    if (texts.toolTips.size() != 3)
        return;
    setWindowTitle(texts.caption);
    // A button's text names it for screen readers, and its tool tip follows the text.
    for (int i = 0; i < 3; ++i)
        button(i + 2)->setText(texts.toolTips.at(i));
}

void frmoverview::describeItemsIn(Language language)
{
    m_listView1->setLanguage(language);
    m_recentlyDeleted->setText(recentlyDeletedText.in(language));
    m_search->setLanguage(language);
}

void frmoverview::toggle()
{
    if (isVisible()) {
        hide();
        return;
    }
    show();
    raise();
    activateWindow();
}

void frmoverview::findNotes(const QString &text)
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    m_search->find(text);
}

void frmoverview::bringUp(int slot)
{
    emit noteChosen(slot);
    emit bringUpRequested(slot);
}

void frmoverview::doubleClicked()
{
    if (const int slot = m_listView1->selectedTag())
        emit showOrHideRequested(slot);
}

void frmoverview::mouseReleased(Qt::MouseButton button, const QPoint &globalPos)
{
    if (const int slot = m_listView1->selectedTag())
        emit noteChosen(slot);
    if (button == Qt::RightButton && m_listView1->count() > 0)
        emit noteMenuRequested(globalPos);
}

void frmoverview::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier)
        QWidget::keyPressEvent(event);
    // A search goes first, the window with the next Escape.
    else if (!m_search->clear())
        close();
}

// The keyboard starts on the list, on the first item unless one was current before, so
// that a screen reader reads a note at once.
void frmoverview::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_listView1->currentItem() && m_listView1->count() > 0)
        m_listView1->setCurrentRow(0);
    m_listView1->setFocus(Qt::OtherFocusReason);
}

void frmoverview::closeEvent(QCloseEvent *event)
{
    // The normal place, also when the window is minimised or maximised: restoring it
    // first would not do, the window system answers a change of state only later.
    const QRect normal = normalGeometry();
    const double twipsx = twipsPerPixelX();
    const double twipsy = twipsPerPixelY();
    OverviewPlace place{normal.x() * twipsx, normal.y() * twipsy, normal.width() * twipsx, normal.height() * twipsy,
                        m_listView1->view()};
    if (!windowPlacesKnown()) {
        // The window system placed the window and does not tell where: the stored place stays.
        const OverviewPlace stored = readOverviewPlace(m_state.store, screenWidthTwips(), screenHeightTwips());
        place.left = stored.left;
        place.top = stored.top;
    }
    writeOverviewPlace(m_state.store, place);
    // Opened again, the window lists every note.
    m_search->clear();
    hide();
    event->ignore();
    emit closed();
}
