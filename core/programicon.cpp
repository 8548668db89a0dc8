#include "core/programicon.h"

#include <QPainter>
#include <QPainterPath>

namespace {

class NoteIconEngine final : public PaintedIconEngine
{
public:
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        const qreal s = qMin(rect.width(), rect.height());
        const QRectF note(rect.x() + s * 0.06, rect.y() + s * 0.06, s * 0.88, s * 0.88);
        const qreal fold = s * 0.28;

        QPainterPath sheet;
        sheet.moveTo(note.topLeft());
        sheet.lineTo(note.topRight());
        sheet.lineTo(note.right(), note.bottom() - fold);
        sheet.lineTo(note.right() - fold, note.bottom());
        sheet.lineTo(note.bottomLeft());
        sheet.closeSubpath();

        const bool enabled = mode != QIcon::Disabled;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(QColor(120, 100, 0), qMax<qreal>(1.0, s / 16)));
        painter->setBrush(enabled ? QColor(255, 230, 60) : QColor(200, 200, 200));
        painter->drawPath(sheet);

        QPainterPath corner;
        corner.moveTo(note.right(), note.bottom() - fold);
        corner.lineTo(note.right() - fold, note.bottom() - fold);
        corner.lineTo(note.right() - fold, note.bottom());
        corner.closeSubpath();
        painter->setBrush(enabled ? QColor(220, 180, 20) : QColor(160, 160, 160));
        painter->drawPath(corner);

        painter->setPen(QPen(QColor(150, 120, 0), qMax<qreal>(1.0, s / 24)));
        for (int line = 1; line <= 3; ++line) {
            const qreal y = note.top() + note.height() * line / 4.5;
            painter->drawLine(QPointF(note.left() + s * 0.14, y), QPointF(note.right() - s * 0.14, y));
        }
        painter->restore();
    }

    QIconEngine *clone() const override { return new NoteIconEngine; }
};

} // namespace

QPixmap PaintedIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return pixmap;
}

QIcon programIcon()
{
    return QIcon(new NoteIconEngine);
}
