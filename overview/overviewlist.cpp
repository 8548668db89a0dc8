#include "overview/overviewlist.h"

#include "platform/pictures.h"

#include <QMouseEvent>
#include <array>

namespace {

constexpr int tagRole = Qt::UserRole;
constexpr int imageRole = Qt::UserRole + 1;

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

} // namespace

OverviewList::OverviewList(QWidget *parent)
    : QListWidget(parent)
    , m_shownImage(overviewImage(OverviewImage::ShownStack))
    , m_hiddenImage(overviewImage(OverviewImage::HiddenStack))
{
    setObjectName(QStringLiteral("ListView1"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setResizeMode(QListView::Adjust);
    setView(ListViewCode::LargeIcons);
}

QListWidgetItem *OverviewList::findByTag(int slot) const
{
    return m_byTag.value(slot);
}

void OverviewList::removeByTag(int slot)
{
    delete m_byTag.take(slot);
}

void OverviewList::appendItem(int slot, const QString &text, bool shown)
{
    auto *entry = new QListWidgetItem(text);
    entry->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    entry->setData(tagRole, tagText(slot));
    setImage(entry, shown);
    addItem(entry);
    m_byTag.insert(slot, entry);
}

void OverviewList::setImage(QListWidgetItem *item, bool shown) const
{
    const OverviewImage image = shown ? OverviewImage::ShownStack : OverviewImage::HiddenStack;
    item->setData(imageRole, static_cast<int>(image));
    item->setIcon(shown ? m_shownImage : m_hiddenImage);
}

int OverviewList::image(const QListWidgetItem *item)
{
    return item->data(imageRole).toInt();
}

int OverviewList::selectedTag() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? 0 : selected.first()->data(tagRole).toString().toInt();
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
    setGridSize(icons ? QSize(metrics.averageCharWidth() * 14, layout.iconSize + 2 * metrics.lineSpacing() + 8) : QSize());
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
