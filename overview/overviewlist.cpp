#include "overview/overviewlist.h"

#include "core/uitext.h"
#include "platform/menubutton.h"
#include "platform/pictures.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <array>

namespace {

constexpr int tagRole = Qt::UserRole;
constexpr int imageRole = Qt::UserRole + 1;
constexpr int colourRole = Qt::UserRole + 2;

struct ViewLayout {
    QListView::ViewMode mode;
    QListView::Flow flow;
    bool wrapping;
    int iconSize;
};

// By list view code: large icons in rows, small icons in rows, a list in columns, and
// the report's single column.
constexpr std::array<ViewLayout, 4> viewLayouts{{
    {QListView::IconMode, QListView::LeftToRight, true, 32},
    {QListView::ListMode, QListView::LeftToRight, true, 16},
    {QListView::ListMode, QListView::TopToBottom, true, 16},
    {QListView::ListMode, QListView::TopToBottom, false, 16},
}};

QString tagText(int slot)
{
    return QString::number(slot);
}

// An item no wider than the list, so that a caption the list has no room for ends in "…"
// rather than at the list's edge.
class FittingDelegate final : public QStyledItemDelegate
{
public:
    explicit FittingDelegate(QListView *list)
        : QStyledItemDelegate(list)
        , m_list(list)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const int room = m_list->viewport()->width() - 2 * m_list->spacing();
        if (room > 0)
            size.setWidth(std::min(size.width(), room));
        return size;
    }

private:
    QListView *m_list;
};

constexpr UiText hiddenState("hidden", "versteckt");

bool bringsUp(const QKeyEvent *key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const int code = key->key();
    return mods == Qt::NoModifier && (code == Qt::Key_Return || code == Qt::Key_Enter || code == Qt::Key_Space);
}

} // namespace

OverviewList::OverviewList(QWidget *parent)
    : QListWidget(parent)
{
    setObjectName(QStringLiteral("ListView1"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setResizeMode(QListView::Adjust);
    setItemDelegate(new FittingDelegate(this));
    setView(ListViewCode::LargeIcons);
}

QListWidgetItem *OverviewList::findByTag(int slot) const
{
    return m_byTag.value(slot);
}

void OverviewList::removeByTag(int slot)
{
    // Deleting an item also takes it out of the list widget. An unknown slot yields null here, and
    // deleting null does nothing.
    delete m_byTag.take(slot);
}

void OverviewList::appendItem(int slot, const QString &text, bool shown, const QColor &colour)
{
    auto *entry = new QListWidgetItem(text);
    entry->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    entry->setData(tagRole, tagText(slot));
    entry->setData(colourRole, colour);
    setImage(entry, shown);
    addItem(entry);
    m_byTag.insert(slot, entry);
}

void OverviewList::setImage(QListWidgetItem *item, bool shown)
{
    const OverviewImage image = shown ? OverviewImage::ShownStack : OverviewImage::HiddenStack;
    item->setData(imageRole, static_cast<int>(image));
    paint(item);
    describe(item);
}

void OverviewList::setColour(QListWidgetItem *item, const QColor &colour)
{
    item->setData(colourRole, colour);
    paint(item);
}

void OverviewList::paint(QListWidgetItem *item)
{
    const QColor colour = item->data(colourRole).value<QColor>();
    const bool shown = image(item) == static_cast<int>(OverviewImage::ShownStack);
    const QPair key(colour.rgb(), shown);
    auto known = m_images.constFind(key);
    if (known == m_images.cend())
        known = m_images.insert(key, noteStackImage(colour, shown));
    item->setIcon(*known);
}

// Only the picture tells it on the screen; the text must tell it to a screen reader.
void OverviewList::describe(QListWidgetItem *item) const
{
    const bool hidden = image(item) == static_cast<int>(OverviewImage::HiddenStack);
    item->setData(Qt::AccessibleDescriptionRole, hidden ? hiddenState.in(m_language) : QString());
}

void OverviewList::setLanguage(Language language)
{
    m_language = language;
    for (int row = 0; row < count(); ++row)
        describe(item(row));
}

int OverviewList::image(const QListWidgetItem *item)
{
    return item->data(imageRole).toInt();
}

int OverviewList::selectedTag() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? 0 : tagOf(selected.first());
}

int OverviewList::tagOf(const QListWidgetItem *item)
{
    return item ? item->data(tagRole).toString().toInt() : 0;
}

int OverviewList::showOnly(const std::function<bool(int slot)> &shows)
{
    int shown = 0;
    bool changed = false;
    for (int row = 0; row < count(); ++row) {
        const bool show = shows(tagOf(item(row)));
        if (isRowHidden(row) == show) {
            setRowHidden(row, !show);
            changed = true;
        }
        if (show)
            ++shown;
    }
    if (currentRow() >= 0 && isRowHidden(currentRow()))
        setCurrentItem(firstShown());
    // Laid out now rather than from the event loop, so that the window's next paint, the
    // one with the search's text, shows what is left.
    if (changed)
        doItemsLayout();
    return shown;
}

QListWidgetItem *OverviewList::firstShown() const
{
    for (int row = 0; row < count(); ++row)
        if (!isRowHidden(row))
            return item(row);
    return nullptr;
}

int OverviewList::currentTag() const
{
    return tagOf(currentItem());
}

void OverviewList::setView(ListViewCode view)
{
    const ViewLayout &layout = viewLayouts.at(static_cast<std::size_t>(view));
    m_view = view;
    // The mode first: it resets the flow, the wrapping and the movement.
    setViewMode(layout.mode);
    setFlow(layout.flow);
    setWrapping(layout.wrapping);
    setMovement(QListView::Static);
    setIconSize(QSize(layout.iconSize, layout.iconSize));
    const bool icons = layout.mode == QListView::IconMode;
    setWordWrap(icons);
    // Large icons stand in cells wide enough for a caption of a dozen characters on two lines.
    const QFontMetrics metrics = fontMetrics();
    setGridSize(icons ? QSize(metrics.averageCharWidth() * 14, layout.iconSize + 2 * metrics.lineSpacing() + 8)
                      : QSize());
}

void OverviewList::mouseDoubleClickEvent(QMouseEvent *event)
{
    QListWidget::mouseDoubleClickEvent(event);
    emit doubleClickedOnList();
}

void OverviewList::mouseReleaseEvent(QMouseEvent *event)
{
    QListWidget::mouseReleaseEvent(event);
    emit released(event->button(), event->globalPosition().toPoint());
}

bool OverviewList::event(QEvent *event)
{
    if (asksForMenu(event)) {
        if (const int slot = currentTag()) {
            const QRect place = visualItemRect(currentItem());
            emit menuAsked(slot, viewport()->mapToGlobal(place.center()));
        }
        return true;
    }
    return QListWidget::event(event);
}

// The toolkit tells a screen reader of the current item only when it changes: taking the
// focus, the list would be read as a list, and not the note the keyboard is on. The
// toolkit tells of the list itself after this handler, so the item is told once it has.
void OverviewList::focusInEvent(QFocusEvent *event)
{
    QListWidget::focusInEvent(event);
    if (QAccessible::isActive())
        QMetaObject::invokeMethod(this, &OverviewList::tellCurrentItem, Qt::QueuedConnection);
}

void OverviewList::tellCurrentItem()
{
    if (!hasFocus() || currentRow() < 0)
        return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(currentRow());
    QAccessible::updateAccessibility(&focus);
}

void OverviewList::keyPressEvent(QKeyEvent *event)
{
    const int slot = currentTag();
    if (slot && bringsUp(event))
        emit bringUpAsked(slot);
    else if (slot && event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier)
        emit deleteAsked(slot);
    else
        QListWidget::keyPressEvent(event);
}

// The items are as wide as the list lets them be; a list in columns lays itself out again
// only when it grows taller.
void OverviewList::resizeEvent(QResizeEvent *event)
{
    QListWidget::resizeEvent(event);
    if (event->size().width() != event->oldSize().width())
        scheduleDelayedItemsLayout();
}
