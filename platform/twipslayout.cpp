#include "platform/twipslayout.h"

#include "platform/screen.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// The most a pushed control keeps to the one that pushed it, and the window's margin
// around controls that outgrew it.
constexpr int gapLimit = 4;
// A control this close to both side edges spans the window.
constexpr int spanMargin = 8;
// A text box holding at most this many characters needs room for all of them.
constexpr int shortBox = 16;

QRect designPixels(const QRectF &twips)
{
    return twipsToPixels(twips.x(), twips.y(), twips.width(), twips.height());
}

bool overlaps(int start1, int length1, int start2, int length2)
{
    return start1 < start2 + length2 && start2 < start1 + length1;
}

// Where a control starts after one that ends at `end`: at its designed place if the gap
// the design left is still there (at most gapLimit of it counts), otherwise pushed along
// with a gap of at least a few pixels, so that texts never touch.
int pushedTo(int end, int designedGap, int designed)
{
    constexpr int leastGap = 3;
    const int kept = std::clamp(designedGap, 0, gapLimit);
    return end + kept > designed ? end + std::max(kept, leastGap) : designed;
}

QSize lineEditRoom(const QLineEdit *edit, const QString &sample)
{
    // The box's own hint is 17 "x" wide; the rest of it is frame and margins.
    const QFontMetrics metrics(edit->font());
    const int frame = edit->sizeHint().width() - metrics.horizontalAdvance(QLatin1Char('x')) * 17;
    return {metrics.horizontalAdvance(sample) + frame + 2, edit->minimumSizeHint().height()};
}

// A button needs room for its text and its frame; the style's least button width is no
// need of its text.
QSize pushButtonRoom(const QPushButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    const QStyle *style = button->style();
    const int frame = style->pixelMetric(QStyle::PM_ButtonMargin, &option, button)
                      + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
    const QSize text = QFontMetrics(button->font()).size(Qt::TextShowMnemonic, button->text());
    return {text.width() + frame + 4, button->sizeHint().height()};
}

} // namespace

TwipsLayout::TwipsLayout(QWidget *parent, double widthTwips, double heightTwips)
    : QLayout(parent)
    , m_designTwips(widthTwips, heightTwips)
{
    setContentsMargins(0, 0, 0, 0);
}

TwipsLayout::~TwipsLayout()
{
    for (const Entry &entry : std::as_const(m_entries))
        delete entry.item;
}

void TwipsLayout::add(QWidget *control, const QRectF &twips)
{
    addChildWidget(control);
    m_entries.append({new QWidgetItem(control), twips, {}});
    invalidate();
}

void TwipsLayout::setRoomFor(QWidget *box, const QString &sample)
{
    for (Entry &entry : m_entries)
        if (entry.item->widget() == box)
            entry.sample = sample;
    invalidate();
}

void TwipsLayout::addItem(QLayoutItem *item)
{
    m_entries.append({item, {}, {}});
    invalidate();
}

QLayoutItem *TwipsLayout::itemAt(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).item : nullptr;
}

QLayoutItem *TwipsLayout::takeAt(int index)
{
    if (index < 0 || index >= m_entries.size())
        return nullptr;
    QLayoutItem *item = m_entries.takeAt(index).item;
    invalidate();
    return item;
}

int TwipsLayout::count() const
{
    return int(m_entries.size());
}

void TwipsLayout::invalidate()
{
    m_placement.reset();
    QLayout::invalidate();
}

// The window's margins are its own (a frame's title and border); the layout reports the
// room inside them.
QSize TwipsLayout::sizeHint() const
{
    const QMargins margins = parentWidget() ? parentWidget()->contentsMargins() : QMargins();
    return placement().size - QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize TwipsLayout::minimumSize() const
{
    return sizeHint();
}

void TwipsLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const Placement &placed = placement();
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        // Straight to the widget: a control hidden for a moment keeps its place too.
        if (QWidget *widget = m_entries.at(i).item->widget())
            widget->setGeometry(placed.rects.at(i));
        else
            m_entries.at(i).item->setGeometry(placed.rects.at(i));
    }
}

const TwipsLayout::Placement &TwipsLayout::placement() const
{
    if (!m_placement)
        m_placement = place();
    return *m_placement;
}

QSize TwipsLayout::needed(const Entry &entry) const
{
    QWidget *widget = entry.item->widget();
    if (!widget)
        return entry.item->sizeHint();
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        if (!entry.sample.isEmpty())
            return lineEditRoom(edit, entry.sample);
        if (edit->maxLength() <= shortBox)
            return lineEditRoom(edit, QString(edit->maxLength(), QLatin1Char('0')));
        return {0, edit->minimumSizeHint().height()};
    }
    if (auto *button = qobject_cast<QPushButton *>(widget))
        return pushButtonRoom(button);
    auto *label = qobject_cast<QLabel *>(widget);
    if (label && label->pixmap().isNull())
        return label->sizeHint();
    if (qobject_cast<QAbstractButton *>(widget) || qobject_cast<QComboBox *>(widget) || widget->layout())
        return widget->sizeHint().expandedTo(widget->minimumSizeHint());
    return {};
}

TwipsLayout::Placement TwipsLayout::place() const
{
    const qsizetype n = m_entries.size();
    QList<QRect> design(n);
    QList<QSize> size(n);
    QList<int> beside(n, -1); // the box a label stands beside
    for (qsizetype i = 0; i < n; ++i) {
        design[i] = designPixels(m_entries.at(i).twips);
        size[i] = design.at(i).size().expandedTo(needed(m_entries.at(i)));
    }
    const auto indexOf = [this](const QWidget *widget) {
        for (qsizetype j = 0; j < m_entries.size(); ++j)
            if (widget && m_entries.at(j).item->widget() == widget)
                return j;
        return qsizetype(-1);
    };
    for (qsizetype i = 0; i < n; ++i) {
        const auto *label = qobject_cast<QLabel *>(m_entries.at(i).item->widget());
        const qsizetype box = label ? indexOf(label->buddy()) : -1;
        if (box >= 0 && design.at(i).x() < design.at(box).x()
            && overlaps(design.at(i).y(), 1, design.at(box).y(), design.at(box).height()))
            beside[i] = int(box);
    }
    const auto sized = [this](qsizetype i, bool across) {
        const QRectF &t = m_entries.at(i).twips;
        return (across ? t.width() : t.height()) > 0;
    };

    const auto aloneInItsRow = [&](qsizetype i) {
        for (qsizetype j = 0; j < n; ++j)
            if (j != i && overlaps(design[i].y(), size[i].height(), design[j].y(), size[j].height()))
                return false;
        return true;
    };

    // Across: columns of equal designed left edges, from the left.
    QList<int> x(n);
    QList<qsizetype> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&design](qsizetype a, qsizetype b) { return design[a].x() < design[b].x(); });
    QList<bool> placed(n, false);
    for (qsizetype first = 0; first < n;) {
        qsizetype last = first;
        while (last < n && m_entries.at(order[last]).twips.x() == m_entries.at(order[first]).twips.x())
            ++last;
        int column = design[order[first]].x();
        for (qsizetype k = first; k < last; ++k) {
            const qsizetype a = order[k];
            for (qsizetype b = 0; b < n; ++b) {
                if (!placed[b] || !overlaps(design[a].y(), size[a].height(), design[b].y(), size[b].height()))
                    continue;
                const int designedGap = design[a].x() - design[b].x() - design[b].width();
                if (sized(b, true) && designedGap < -gapLimit)
                    continue; // not left of it: around it or overlapping by design
                column = std::max(column, pushedTo(x[b] + size[b].width(), sized(b, true) ? designedGap : gapLimit,
                                                   design[a].x()));
            }
        }
        for (qsizetype k = first; k < last; ++k) {
            x[order[k]] = column;
            placed[order[k]] = true;
        }
        first = last;
    }
    const int designWidth = twipsToPixelsX(m_designTwips.width());
    int width = designWidth;
    for (qsizetype i = 0; i < n; ++i)
        if (x[i] + size[i].width() > designWidth)
            width = std::max(width, x[i] + size[i].width() + gapLimit);
    for (qsizetype i = 0; i < n; ++i) {
        if (!sized(i, true) || width == designWidth)
            continue;
        const int rightMargin = designWidth - design[i].x() - design[i].width();
        if (design[i].x() <= spanMargin && rightMargin >= 0 && rightMargin <= spanMargin)
            size[i].setWidth(std::max(size[i].width(), width - x[i] - rightMargin));
        else if (std::abs(2 * design[i].x() + design[i].width() - designWidth) <= 4 && aloneInItsRow(i))
            x[i] = std::max(x[i], (width - size[i].width()) / 2);
    }

    // Down: rows of equal designed top edges, from the top; a frame's title comes first.
    const int titleBottom = parentWidget() && qobject_cast<QGroupBox *>(parentWidget())
                                ? parentWidget()->contentsMargins().top()
                                : 0;
    QList<int> y(n);
    std::stable_sort(order.begin(), order.end(), [&design](qsizetype a, qsizetype b) { return design[a].y() < design[b].y(); });
    placed.fill(false);
    for (qsizetype first = 0; first < n;) {
        qsizetype last = first;
        while (last < n && m_entries.at(order[last]).twips.y() == m_entries.at(order[first]).twips.y())
            ++last;
        int row = std::max(design[order[first]].y(), titleBottom);
        for (qsizetype k = first; k < last; ++k) {
            const qsizetype a = order[k];
            if (beside[a] >= 0)
                continue;
            for (qsizetype b = 0; b < n; ++b) {
                if (!placed[b] || !overlaps(x[a], size[a].width(), x[b], size[b].width()))
                    continue;
                const int designedGap = design[a].y() - design[b].y() - design[b].height();
                if (sized(b, false) && designedGap < -gapLimit)
                    continue;
                row = std::max(row, pushedTo(y[b] + size[b].height(), sized(b, false) ? designedGap : gapLimit,
                                             design[a].y()));
            }
        }
        for (qsizetype k = first; k < last; ++k) {
            if (beside[order[k]] < 0) {
                y[order[k]] = row;
                placed[order[k]] = true;
            }
        }
        // Labels follow their boxes: centred on a one-line box, at their designed
        // offset beside a taller one.
        for (qsizetype i = 0; i < n; ++i) {
            const qsizetype box = beside[i];
            if (box < 0 || !placed[box] || placed[i])
                continue;
            y[i] = size[box].height() > 2 * size[i].height() ? y[box] + design[i].y() - design[box].y()
                                                             : y[box] + (size[box].height() - size[i].height()) / 2;
            placed[i] = true;
        }
        first = last;
    }
    const int designHeight = twipsToPixelsY(m_designTwips.height());
    int height = designHeight;
    for (qsizetype i = 0; i < n; ++i)
        if (y[i] + size[i].height() > designHeight)
            height = std::max(height, y[i] + size[i].height() + gapLimit);

    Placement result;
    result.size = QSize(width, height);
    for (qsizetype i = 0; i < n; ++i)
        result.rects.append(QRect(QPoint(x[i], y[i]), size[i]));
    return result;
}
