/*
 * Paints over a block's text after it has been drawn: first a line under each link, then the check
 * box, if there is one. drawMarks moves the origin to the block's layout and sets the pen, whose
 * colour both helpers take over while choosing their own width.
 */
#include "note/notemarks.h"

#include "core/notelines.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

namespace {

// Underlined in the note's own text colour, a link reads on every colour a note may have.
void underline(QPainter &painter, const QTextLayout &layout, QPointF origin, Span span)
{
    // A link that wraps gets one stroke per layout line. With a span of 10 to 30 and lines of 16
    // characters, the first line draws 10 to 16 and the second 16 to 30; a third would start at
    // 32, past the end, and is skipped.
    const QFontMetricsF metrics(layout.font());
    painter.setPen(QPen(painter.pen().color(), std::max(1.0, metrics.lineWidth())));
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const int from = std::max(span.from, line.textStart());
        const int to = std::min(span.from + span.length, line.textStart() + line.textLength());
        if (from >= to)
            continue;
        // The ascent leads from the line's top to its baseline, and the underline position is
        // counted down from there.
        const qreal y = origin.y() + line.y() + line.ascent() + metrics.underlinePos();
        painter.drawLine(QPointF(origin.x() + line.cursorToX(from), y), QPointF(origin.x() + line.cursorToX(to), y));
    }
}

// A box the size of the text's capitals over its bracketed characters, with a tick in it
// once ticked.
void drawBox(QPainter &painter, const QTextLayout &layout, QPointF origin, Span box, bool ticked, const QColor &ground)
{
    const QTextLine line = layout.lineForTextPosition(box.from);
    const qreal left = line.cursorToX(box.from);
    const qreal right = line.cursorToX(box.from + box.length);
    // The characters are already painted, so the ground colour must cover them before the box is
    // drawn.
    painter.fillRect(QRectF(origin.x() + left, origin.y() + line.y(), right - left, line.height()), ground);
    // The smaller measure keeps the square inside the covered area: 15 wide with an ascent of 12
    // gives a side of 9.6.
    const qreal side = std::min(right - left, line.ascent()) * 0.8;
    QRectF square(0, 0, side, side);
    square.moveCenter(origin + QPointF((left + right) / 2, line.y() + line.height() / 2));
    painter.setPen(QPen(painter.pen().color(), std::max(1.0, line.height() / 14)));
    painter.drawRect(square);
    if (!ticked)
        return;
    // Takes fractions of the square, with y growing downwards, so the tick scales with the font.
    const auto at = [&square](qreal x, qreal y) {
        return square.topLeft() + QPointF(x * square.width(), y * square.height());
    };
    QPainterPath tick;
    tick.moveTo(at(0.2, 0.5));
    tick.lineTo(at(0.42, 0.75));
    tick.lineTo(at(0.8, 0.25));
    painter.drawPath(tick);
}

} // namespace

void drawMarks(QPainter &painter, const QTextBlock &block, QPointF origin, const QPalette &palette,
               SelectedColumns selected)
{
    const QString text = block.text();
    const QTextLayout &layout = *block.layout();
    origin += layout.position();
    painter.setPen(palette.color(QPalette::Text));
    for (const Link &link : linksIn(text))
        underline(painter, layout, origin, link.span);
    const auto box = boxIn(text);
    if (!box)
        return;
    // The box takes the selection's colours only when wholly selected: for columns 0 to 3, a
    // selection of 1 to 3 is not enough.
    const bool chosen = selected.from <= box->from && selected.to >= box->from + box->length;
    painter.setPen(palette.color(chosen ? QPalette::HighlightedText : QPalette::Text));
    drawBox(painter, layout, origin, *box, lineMark(text).kind == LineKind::TickedBox,
            palette.color(chosen ? QPalette::Highlight : QPalette::Base));
}
