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

// One pass over a layout's controls, in pixels: their designed places and the sizes they
// need in, their places out.
struct Plan {
    QList<QRect> design;
    QList<QSize> size;
    QList<bool> widthGiven;
    QList<bool> heightGiven;
    QList<qsizetype> beside; // the box a label stands beside, or -1
    QList<int> x;
    QList<int> y;

    // Places the controls from left to right and returns the window's width.
    int placeAcross(int designWidth)
    {
        x.fill(0, design.size());
        QList<bool> placed(design.size(), false);
        for (const QList<qsizetype> &column : groups(true)) {
            int left = design[column.first()].x();
            for (qsizetype a : column)
                for (qsizetype b = 0; b < design.size(); ++b)
                    if (placed[b] && overlaps(design[a].y(), size[a].height(), design[b].y(), size[b].height()))
                        left = std::max(left, startAfter(a, b, true));
            for (qsizetype a : column) {
                x[a] = left;
                placed[a] = true;
            }
        }
        const int width = extent(x, true, designWidth);
        if (width > designWidth)
            stretchAndCentre(width, designWidth);
        return width;
    }

    // Places the controls from top to bottom below `top` and returns the window's height.
    int placeDown(int designHeight, int top)
    {
        y.fill(0, design.size());
        QList<bool> placed(design.size(), false);
        for (const QList<qsizetype> &row : groups(false)) {
            int upper = std::max(design[row.first()].y(), top);
            for (qsizetype a : row)
                for (qsizetype b = 0; b < design.size(); ++b)
                    if (beside[a] < 0 && placed[b] && overlaps(x[a], size[a].width(), x[b], size[b].width()))
                        upper = std::max(upper, startAfter(a, b, false));
            for (qsizetype a : row) {
                if (beside[a] < 0) {
                    y[a] = upper;
                    placed[a] = true;
                }
            }
            placeLabelsBeside(placed);
        }
        return extent(y, false, designHeight);
    }

private:
    // The controls in groups of equal designed left (or top) edges, in the order of it.
    QList<QList<qsizetype>> groups(bool across) const
    {
        const auto edge = [&](qsizetype i) { return across ? design[i].x() : design[i].y(); };
        QList<qsizetype> order(design.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return edge(a) < edge(b); });
        QList<QList<qsizetype>> grouped;
        for (qsizetype i : order) {
            if (grouped.isEmpty() || edge(grouped.last().first()) != edge(i))
                grouped.append(QList<qsizetype>());
            grouped.last().append(i);
        }
        return grouped;
    }

    // Where control a may start after control b, placed before it: b's end and the
    // gap kept, or nothing when b is not before a in the design (around it, or well
    // over it).
    int startAfter(qsizetype a, qsizetype b, bool across) const
    {
        const int designed = across ? design[a].x() : design[a].y();
        const int bStart = across ? design[b].x() : design[b].y();
        const int bLength = across ? design[b].width() : design[b].height();
        const bool given = across ? widthGiven[b] : heightGiven[b];
        const int gap = designed - bStart - bLength;
        if (given && gap < -gapLimit)
            return designed;
        const int end = across ? x[b] + size[b].width() : y[b] + size[b].height();
        return pushedTo(end, given ? gap : gapLimit, designed);
    }

    int extent(const QList<int> &start, bool across, int designed) const
    {
        int length = designed;
        for (qsizetype i = 0; i < design.size(); ++i) {
            const int end = start[i] + (across ? size[i].width() : size[i].height());
            if (end > designed)
                length = std::max(length, end + gapLimit);
        }
        return length;
    }

    void stretchAndCentre(int width, int designWidth)
    {
        for (qsizetype i = 0; i < design.size(); ++i) {
            if (!widthGiven[i])
                continue;
            const int rightMargin = designWidth - design[i].x() - design[i].width();
            if (design[i].x() <= spanMargin && rightMargin >= 0 && rightMargin <= spanMargin)
                size[i].setWidth(std::max(size[i].width(), width - x[i] - rightMargin));
            else if (std::abs(2 * design[i].x() + design[i].width() - designWidth) <= 4 && aloneInItsRow(i))
                x[i] = std::max(x[i], (width - size[i].width()) / 2);
        }
    }

    bool aloneInItsRow(qsizetype i) const
    {
        for (qsizetype j = 0; j < design.size(); ++j)
            if (j != i && overlaps(design[i].y(), size[i].height(), design[j].y(), size[j].height()))
                return false;
        return true;
    }

    // Labels follow their boxes: centred on a one-line box, at their designed offset
    // beside a taller one.
    void placeLabelsBeside(QList<bool> &placed)
    {
        for (qsizetype i = 0; i < design.size(); ++i) {
            const qsizetype box = beside[i];
            if (box < 0 || !placed[box] || placed[i])
                continue;
            y[i] = size[box].height() > 2 * size[i].height() ? y[box] + design[i].y() - design[box].y()
                                                             : y[box] + (size[box].height() - size[i].height()) / 2;
            placed[i] = true;
        }
    }
};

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
    Plan plan;
    for (const Entry &entry : m_entries) {
        const QRect design = designPixels(entry.twips);
        plan.design << design;
        plan.size << design.size().expandedTo(needed(entry));
        plan.widthGiven << (entry.twips.width() > 0);
        plan.heightGiven << (entry.twips.height() > 0);
    }
    plan.beside.fill(-1, n);
    for (qsizetype i = 0; i < n; ++i) {
        const auto *label = qobject_cast<QLabel *>(m_entries.at(i).item->widget());
        for (qsizetype box = 0; label && label->buddy() && box < n; ++box) {
            if (m_entries.at(box).item->widget() == label->buddy() && plan.design[i].x() < plan.design[box].x()
                && overlaps(plan.design[i].y(), 1, plan.design[box].y(), plan.design[box].height()))
                plan.beside[i] = box;
        }
    }
    const bool inFrame = qobject_cast<QGroupBox *>(parentWidget());
    const int width = plan.placeAcross(twipsToPixelsX(m_designTwips.width()));
    const int height =
        plan.placeDown(twipsToPixelsY(m_designTwips.height()), inFrame ? parentWidget()->contentsMargins().top() : 0);

    Placement result{{}, QSize(width, height)};
    for (qsizetype i = 0; i < n; ++i)
        result.rects.append(QRect(QPoint(plan.x[i], plan.y[i]), plan.size[i]));
    return result;
}
