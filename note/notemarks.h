#pragma once

class QPainter;
class QPalette;
class QPointF;
class QTextBlock;

// The part of a block that is selected, as columns of its text; empty when none is.
struct SelectedColumns {
    int from = 0;
    int to = 0;
};

// Draws the marks of one block of a note's text over the text as the text box drew it:
// addresses underlined, and a box in place of the bracketed characters of a check box.
// The text itself stays as typed; the marks cost no object of a note's own, and are found
// again only for the blocks being drawn. origin is where the block lies in the viewport.
void drawMarks(QPainter &painter, const QTextBlock &block, QPointF origin, const QPalette &palette,
               SelectedColumns selected);
