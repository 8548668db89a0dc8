/*
 * Paints a folded note sheet and serves it as an icon through Qt's icon engine interface. Painting
 * turns the rectangle into device pixels, asks for a pixmap of that size, and only on a cache miss
 * lets the subclass draw it. The note engine has no fields, so a clone is simply a new one.
 */
#include "core/programicon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

namespace {

class NoteIconEngine final : public PaintedIconEngine
{
public:
    QIconEngine *clone() const override { return new NoteIconEngine; }

protected:
    QString pictureName() const override { return QStringLiteral("note"); }

    void draw(QPainter &p, const QRect &rect, QIcon::Mode mode) const override
    {
        drawProgramIcon(p, rect, mode != QIcon::Disabled);
    }
};

} // namespace

QPixmap PaintedIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State)
{
    // Whatever changes the drawing must be in this key, or one picture would be served for
    // another; the state is absent because draw() never receives it.
    const QString key = QStringLiteral("quillos-icon/%1/%2x%3/%4")
                            .arg(pictureName())
                            .arg(size.width())
                            .arg(size.height())
                            .arg(int(mode));
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = QPixmap(size);
    // A new pixmap's content is undefined, so it is cleared before drawing.
    pixmap.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap is shared with the cache.
        QPainter painter(&pixmap);
        draw(painter, QRect(QPoint(0, 0), size), mode);
    }
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

void PaintedIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    const qreal ratio = painter->device()->devicePixelRatioF();
    // At ratio 2 a 16 by 16 rectangle asks for 32 by 32 pixels; the ratio is then set on this
    // copy, not on the cached pixmap.
    QPixmap picture = pixmap(rect.size() * ratio, mode, state);
    picture.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect, picture);
}

QList<QSize> PaintedIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    return {QSize(16, 16), QSize(32, 32), QSize(48, 48)};
}

void drawProgramIcon(QPainter &p, const QRect &rect, bool enabled)
{
    const qreal s = qMin(rect.width(), rect.height());
    // The margin leaves room for the outline: at 32 pixels it is 1.92, and half the pen is 1.
    const QRectF note(rect.x() + s * 0.06, rect.y() + s * 0.06, s * 0.88, s * 0.88);
    const qreal fold = s * 0.28;

    QPainterPath sheet;
    sheet.moveTo(note.topLeft());
    sheet.lineTo(note.topRight());
    sheet.lineTo(note.right(), note.bottom() - fold);
    sheet.lineTo(note.right() - fold, note.bottom());
    sheet.lineTo(note.bottomLeft());
    sheet.closeSubpath();

    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 100, 0), qMax<qreal>(1.0, s / 16)));
    p.setBrush(enabled ? QColor(255, 230, 60) : QColor(200, 200, 200));
    p.drawPath(sheet);

    QPainterPath corner;
    corner.moveTo(note.right(), note.bottom() - fold);
    corner.lineTo(note.right() - fold, note.bottom() - fold);
    corner.lineTo(note.right() - fold, note.bottom());
    corner.closeSubpath();
    p.setBrush(enabled ? QColor(220, 180, 20) : QColor(160, 160, 160));
    p.drawPath(corner);

    p.setPen(QPen(QColor(150, 120, 0), qMax<qreal>(1.0, s / 24)));
    for (int line = 1; line <= 3; ++line) {
        // At size 100 the sheet is 88 high and the third line lies 58.7 down, just above the fold,
        // which starts at 60.
        const qreal y = note.top() + note.height() * line / 4.5;
        p.drawLine(QPointF(note.left() + s * 0.14, y), QPointF(note.right() - s * 0.14, y));
    }
}

QIcon programIcon()
{
    // QIcon takes ownership of the engine.
    return QIcon(new NoteIconEngine);
}
