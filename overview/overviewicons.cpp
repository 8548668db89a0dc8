#include "overview/overviewicons.h"

#include "core/programicon.h"

#include <QPainter>

namespace {

// Every picture is laid out on a grid of 16 units; outlines run along half units, so
// at 16 and 32 pixels (and any whole multiple) they cover whole pixels.
constexpr qreal grid = 16;

struct StackColors {
    QColor sheet;
    QColor backSheet;
    QColor outline;
    QColor lines;
};

const StackColors yellowStack{{255, 230, 60}, {232, 196, 36}, {120, 96, 0}, {160, 128, 0}};
const StackColors blueStack{{120, 176, 255}, {84, 138, 228}, {20, 50, 130}, {40, 84, 170}};
const QColor glyphFill(255, 230, 60);
const QColor glyphInk(64, 64, 64);

// Flat ends: a line from x to x + n covers exactly n pixels at 16 pixels.
QPen ink(const QColor &colour)
{
    return QPen(colour, 1, Qt::SolidLine, Qt::FlatCap);
}

void drawStack(QPainter &p, const StackColors &c)
{
    p.setPen(ink(c.outline));
    p.setBrush(c.backSheet);
    p.drawRect(QRectF(5.5, 1.5, 9, 9));
    p.drawRect(QRectF(3.5, 3.5, 9, 9));
    p.setBrush(c.sheet);
    p.drawRect(QRectF(1.5, 5.5, 9, 9));
    p.setPen(ink(c.lines));
    for (const qreal y : {8.5, 10.5, 12.5})
        p.drawLine(QPointF(3, y), QPointF(9, y));
}

// Two small icons, each with its caption beneath.
void drawLargeIconsView(QPainter &p)
{
    p.setPen(ink(glyphInk));
    p.setBrush(glyphFill);
    for (const qreal x : {1.5, 9.5}) {
        p.drawRect(QRectF(x + 1, 1.5, 4, 4));
        p.drawLine(QPointF(x - 0.5, 9.5), QPointF(x + 6.5, 9.5));
        p.drawLine(QPointF(x + 0.5, 11.5), QPointF(x + 5.5, 11.5));
    }
}

// Rows of a small icon followed by its caption.
void drawListView(QPainter &p)
{
    p.setPen(ink(glyphInk));
    p.setBrush(glyphFill);
    for (const qreal top : {1.5, 6.5, 11.5}) {
        p.drawRect(QRectF(2.5, top, 2, 2));
        p.drawLine(QPointF(7, top + 1), QPointF(15, top + 1));
    }
}

class OverviewIconEngine final : public PaintedIconEngine
{
public:
    explicit OverviewIconEngine(OverviewImage image)
        : m_image(image)
    {
    }

    QIconEngine *clone() const override { return new OverviewIconEngine(m_image); }

protected:
    QString pictureName() const override { return QStringLiteral("overview%1").arg(int(m_image)); }

    void draw(QPainter &p, const QRect &rect, QIcon::Mode) const override
    {
        const qreal side = qMin(rect.width(), rect.height());
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2);
        p.scale(side / grid, side / grid);
        switch (m_image) {
        case OverviewImage::ShownStack:
            drawStack(p, yellowStack);
            break;
        case OverviewImage::HiddenStack:
            drawStack(p, blueStack);
            break;
        case OverviewImage::LargeIconsView:
            drawLargeIconsView(p);
            break;
        case OverviewImage::ListView:
            drawListView(p);
            break;
        }
    }

private:
    OverviewImage m_image;
};

} // namespace

QIcon overviewImage(OverviewImage image)
{
    return QIcon(new OverviewIconEngine(image));
}
