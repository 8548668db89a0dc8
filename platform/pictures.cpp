#include "platform/pictures.h"

#include "platform/palettecolor.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmapCache>

namespace {

// An icon drawn by code at whatever size is asked for, its pixmaps shared by every icon of
// the same picture.
class PaintedIconEngine : public QIconEngine
{
public:
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    // A window's icon is copied into the window at every size its icon lists, 16 to 128
    // pixels when it lists none: 87 kB for each note, read again by the window manager.
    // These are the sizes window managers show.
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;

protected:
    // Tells the pictures apart among the shared pixmaps.
    virtual QString pictureName() const = 0;
    // Draws the picture into rect.
    virtual void draw(QPainter &painter, const QRect &rect, QIcon::Mode mode) const = 0;
};

// The lines of a picture that stands on a bar of the theme rather than on a sheet of its
// own: the theme's text on buttons, which stands out from its buttons on a dark theme as on
// a light one.
QColor themeInk(QIcon::Mode mode)
{
    const QPalette palette = QGuiApplication::palette();
    return palette.color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active, QPalette::ButtonText);
}

QPixmap PaintedIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State)
{
    // The theme's ink is part of the picture: a theme changed while running draws it anew.
    const QString key = QStringLiteral("quillos-icon/%1/%2x%3/%4/%5")
                            .arg(pictureName())
                            .arg(size.width())
                            .arg(size.height())
                            .arg(int(mode))
                            .arg(themeInk(mode).name());
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = QPixmap(size);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        draw(painter, QRect(QPoint(0, 0), size), mode);
    }
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

void PaintedIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    // Drawn in device pixels to stay sharp: at ratio 2 a 16 by 16 rect asks for a 32 by 32 pixmap,
    // which the ratio set on it then shows at 16 by 16 again.
    const qreal ratio = painter->device()->devicePixelRatioF();
    QPixmap picture = pixmap(rect.size() * ratio, mode, state);
    picture.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect, picture);
}

QList<QSize> PaintedIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    return {QSize(16, 16), QSize(32, 32), QSize(48, 48)};
}

class NoteIconEngine final : public PaintedIconEngine
{
public:
    QIconEngine *clone() const override { return new NoteIconEngine; }

protected:
    QString pictureName() const override { return QStringLiteral("note"); }

    void draw(QPainter &p, const QRect &rect, QIcon::Mode mode) const override
    {
        // Only the disabled mode is grey; the mode is part of the cache key, so grey and yellow
        // pixmaps never mix.
        drawProgramIcon(p, rect, mode != QIcon::Disabled);
    }
};

// A picture laid out on a grid of `grid` units, drawn square in the middle of rect.
void scaleToGrid(QPainter &p, const QRect &rect, qreal grid)
{
    // For a 48 by 32 rect and a grid of 32, the side is 32, the picture starts 8 pixels in and one
    // unit is one pixel. The painter's transform stays changed, which suits the short-lived
    // painter of a cached pixmap.
    const qreal side = qMin(rect.width(), rect.height());
    p.translate(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2);
    p.scale(side / grid, side / grid);
}

class BellEngine final : public PaintedIconEngine
{
public:
    QIconEngine *clone() const override { return new BellEngine; }

protected:
    QString pictureName() const override { return QStringLiteral("bell"); }

    void draw(QPainter &p, const QRect &rect, QIcon::Mode) const override
    {
        scaleToGrid(p, rect, 32);
        p.setRenderHint(QPainter::Antialiasing);
        // The outline runs from the top down the left side, out to the rim at 25, across it and
        // back up as a mirror image about x = 16.
        QPainterPath bell;
        bell.moveTo(16, 4);
        bell.cubicTo(8, 4, 9, 14, 8, 20);
        bell.lineTo(4, 25);
        bell.lineTo(28, 25);
        bell.lineTo(24, 20);
        bell.cubicTo(23, 14, 24, 4, 16, 4);
        p.setPen(QPen(QColor(64, 64, 64), 1.2));
        p.setBrush(QColor(160, 160, 160));
        p.drawPath(bell);
        // The clapper spans 25 to 30, so it hangs from the rim; the knob spans 1.5 to 4.5 and
        // overlaps the top of the bell at 4.
        p.drawEllipse(QPointF(16, 27.5), 2.5, 2.5);
        p.drawEllipse(QPointF(16, 3), 1.5, 1.5);
    }
};

// Light edges at the top and left make the face look raised; swapping the two colours makes it
// look pressed in.
void drawButtonFace(QPainter &p, const QRectF &r, bool sunken)
{
    p.fillRect(r, QColor(192, 192, 192));
    const QColor light(255, 255, 255), dark(128, 128, 128);
    p.setPen(sunken ? dark : light);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(sunken ? light : dark);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

void drawTriangle(QPainter &p, const QRectF &r, bool up)
{
    // y grows downwards, so a triangle pointing up has its base at the larger y. On a face 15
    // units square it is 7.5 wide and 6 high.
    const QPointF c = r.center();
    const qreal w = r.width() * 0.25, h = r.height() * 0.2;
    QPainterPath path;
    path.moveTo(c.x() - w, up ? c.y() + h : c.y() - h);
    path.lineTo(c.x() + w, up ? c.y() + h : c.y() - h);
    path.lineTo(c.x(), up ? c.y() - h : c.y() + h);
    path.closeSubpath();
    p.fillPath(path, Qt::black);
}

void drawCross(QPainter &p, const QRectF &r, bool sunken)
{
    // The pressed cross moves one unit right and down, as if it went in with the face.
    const QPointF c = r.center() + (sunken ? QPointF(1, 1) : QPointF(0, 0));
    const qreal d = r.height() * 0.22;
    p.setPen(QPen(Qt::black, 1.6));
    p.drawLine(c + QPointF(-d, -d), c + QPointF(d, d));
    p.drawLine(c + QPointF(-d, d), c + QPointF(d, -d));
}

// The caption's buttons look the same on every note, so each is drawn once and shared.
class ButtonEngine final : public PaintedIconEngine
{
public:
    explicit ButtonEngine(CaptionGlyph glyph)
        : m_glyph(glyph)
    {
    }

    QIconEngine *clone() const override { return new ButtonEngine(m_glyph); }

protected:
    QString pictureName() const override { return QStringLiteral("captionbutton%1").arg(int(m_glyph)); }

    void draw(QPainter &p, const QRect &rect, QIcon::Mode) const override
    {
        // One less in width and height puts the far edges on the last pixel: a 16 pixel button has
        // its lines at 0 and 15, not at 16, where they would be cut off.
        const QRectF r = QRectF(rect).adjusted(0, 0, -1, -1);
        const bool sunken = m_glyph == CaptionGlyph::ClosePressed;
        drawButtonFace(p, r, sunken);
        // The remaining glyphs that get this far are the two close buttons; the note's icon is
        // answered by captionGlyphIcon without this engine.
        if (m_glyph == CaptionGlyph::RollUp || m_glyph == CaptionGlyph::RollDown)
            drawTriangle(p, r, m_glyph == CaptionGlyph::RollUp);
        else
            drawCross(p, r, sunken);
    }

private:
    CaptionGlyph m_glyph;
};

class OverflowEngine final : public PaintedIconEngine
{
public:
    explicit OverflowEngine(Qt::Orientation bar)
        : m_bar(bar)
    {
    }

    QIconEngine *clone() const override { return new OverflowEngine(m_bar); }

protected:
    QString pictureName() const override { return QStringLiteral("overflow%1").arg(int(m_bar)); }

    // On a grid of 8 by 8, drawn for a horizontal bar and turned for a vertical one.
    void draw(QPainter &p, const QRect &rect, QIcon::Mode mode) const override
    {
        scaleToGrid(p, rect, 8);
        if (m_bar == Qt::Vertical) {
            p.translate(8, 0);
            p.rotate(90);
        }
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(themeInk(mode), 0.9));
        for (const qreal x : {2.0, 4.5})
            p.drawPolyline(QPolygonF({QPointF(x, 2.25), QPointF(x + 1.5, 4), QPointF(x, 5.75)}));
    }

private:
    Qt::Orientation m_bar;
};

class SwatchEngine final : public PaintedIconEngine
{
public:
    explicit SwatchEngine(const QColor &colour)
        : m_colour(colour)
    {
    }

    QIconEngine *clone() const override { return new SwatchEngine(m_colour); }

protected:
    QString pictureName() const override { return QStringLiteral("swatch") + m_colour.name(); }

    void draw(QPainter &p, const QRect &rect, QIcon::Mode) const override
    {
        scaleToGrid(p, rect, 16);
        p.setPen(QPen(QColor(96, 96, 96), 1));
        p.setBrush(m_colour);
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
    }

private:
    QColor m_colour;
};

class BinEngine final : public PaintedIconEngine
{
public:
    QIconEngine *clone() const override { return new BinEngine; }

protected:
    QString pictureName() const override { return QStringLiteral("bin"); }

    // On a grid of 16: a yellow sheet standing out of a grey bin with a lid.
    void draw(QPainter &p, const QRect &rect, QIcon::Mode mode) const override
    {
        scaleToGrid(p, rect, 16);
        p.setRenderHint(QPainter::Antialiasing);
        const bool off = mode == QIcon::Disabled;
        const QColor ink = off ? QColor(160, 160, 160) : QColor(64, 64, 64);
        p.setPen(QPen(ink, 1));
        p.setBrush(off ? QColor(230, 230, 230) : QColor(255, 230, 60));
        p.drawRect(QRectF(5.5, 1.5, 5, 5));
        p.setBrush(off ? QColor(220, 220, 220) : QColor(176, 176, 176));
        p.drawPolygon(QPolygonF({QPointF(3.5, 5.5), QPointF(12.5, 5.5), QPointF(11.5, 14.5), QPointF(4.5, 14.5)}));
        for (const qreal x : {6.5, 8.0, 9.5})
            p.drawLine(QPointF(x, 7.5), QPointF(x, 12.5));
        p.drawLine(QPointF(2.5, 5.5), QPointF(13.5, 5.5));
    }
};

// The overview's pictures are laid out on a grid of 16 units; outlines run along half units, so
// at 16 and 32 pixels (and any whole multiple) they cover whole pixels.
constexpr qreal overviewGrid = 16;

struct StackColors {
    QColor sheet;
    QColor backSheet;
    QColor outline;
    QColor lines;
};

const QColor glyphFill(255, 230, 60);
const QColor glyphInk(64, 64, 64);

QColor mixed(const QColor &from, const QColor &to, qreal share)
{
    const auto channel = [share](int a, int b) { return qRound(a + (b - a) * share); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()));
}

// The back sheets, the outlines and the lines go from the sheet's colour towards the ink
// that reads on it, so that every colour of the palette, black and white too, shows them.
StackColors stackColors(const QColor &sheet)
{
    const QColor towards = toColor(textColorOn({sheet.red(), sheet.green(), sheet.blue()}));
    return {sheet, mixed(sheet, towards, 0.12), mixed(sheet, towards, 0.55), mixed(sheet, towards, 0.4)};
}

// Flat ends: a line from x to x + n covers exactly n pixels at 16 pixels.
QPen ink(const QColor &colour)
{
    return QPen(colour, 1, Qt::SolidLine, Qt::FlatCap);
}

// A hidden note's stack is washed out, with dotted outlines: not there, yet of its colour,
// on whatever the list's background, a selected item's too.
void drawStack(QPainter &p, const QColor &sheet, bool shown)
{
    StackColors c = stackColors(sheet);
    if (!shown)
        for (QColor *colour : {&c.sheet, &c.backSheet, &c.outline, &c.lines})
            *colour = mixed(*colour, Qt::white, 0.55);
    QPen outline = ink(c.outline);
    outline.setStyle(shown ? Qt::SolidLine : Qt::DotLine);
    p.setPen(outline);
    p.setBrush(c.backSheet);
    p.drawRect(QRectF(5.5, 1.5, 9, 9));
    p.drawRect(QRectF(3.5, 3.5, 9, 9));
    p.setBrush(c.sheet);
    p.drawRect(QRectF(1.5, 5.5, 9, 9));
    p.setPen(ink(c.lines));
    for (const qreal y : {8.5, 10.5, 12.5})
        p.drawLine(QPointF(3, y), QPointF(9, y));
}

// Two small icons, each with its caption beneath; the captions stand on the tool bar itself.
void drawLargeIconsView(QPainter &p, const QColor &caption)
{
    for (const qreal x : {1.5, 9.5}) {
        p.setPen(ink(glyphInk));
        p.setBrush(glyphFill);
        p.drawRect(QRectF(x + 1, 1.5, 4, 4));
        p.setPen(ink(caption));
        p.drawLine(QPointF(x - 0.5, 9.5), QPointF(x + 6.5, 9.5));
        p.drawLine(QPointF(x + 0.5, 11.5), QPointF(x + 5.5, 11.5));
    }
}

// Rows of a small icon followed by its caption.
void drawListView(QPainter &p, const QColor &caption)
{
    for (const qreal top : {1.5, 6.5, 11.5}) {
        p.setPen(ink(glyphInk));
        p.setBrush(glyphFill);
        p.drawRect(QRectF(2.5, top, 2, 2));
        p.setPen(ink(caption));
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

    void draw(QPainter &p, const QRect &rect, QIcon::Mode mode) const override
    {
        p.setRenderHint(QPainter::Antialiasing);
        scaleToGrid(p, rect, overviewGrid);
        switch (m_image) {
        case OverviewImage::ShownStack:
        case OverviewImage::HiddenStack:
            drawStack(p, glyphFill, m_image == OverviewImage::ShownStack);
            break;
        case OverviewImage::LargeIconsView:
            drawLargeIconsView(p, themeInk(mode));
            break;
        case OverviewImage::ListView:
            drawListView(p, themeInk(mode));
            break;
        }
    }

private:
    OverviewImage m_image;
};

class StackEngine final : public PaintedIconEngine
{
public:
    StackEngine(const QColor &sheet, bool shown)
        : m_sheet(sheet)
        , m_shown(shown)
    {
    }

    QIconEngine *clone() const override { return new StackEngine(m_sheet, m_shown); }

protected:
    QString pictureName() const override { return QStringLiteral("stack%1/%2").arg(m_sheet.name()).arg(m_shown); }

    void draw(QPainter &p, const QRect &rect, QIcon::Mode) const override
    {
        p.setRenderHint(QPainter::Antialiasing);
        scaleToGrid(p, rect, overviewGrid);
        drawStack(p, m_sheet, m_shown);
    }

private:
    QColor m_sheet;
    bool m_shown;
};

} // namespace

// Also called with a painter of the caller's own, on which it leaves its pen, brush and
// antialiasing set. In a rect that is not square the note keeps to the top left corner.
void drawProgramIcon(QPainter &p, const QRect &rect, bool enabled)
{
    const qreal s = qMin(rect.width(), rect.height());
    // Worked for a side of 100: the sheet runs from 6 to 94 and the fold takes 28 off its lower
    // right corner.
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
    // The outline grows with the picture but never gets thinner than one unit: 1 at 16, 2 at 32.
    p.setPen(QPen(QColor(120, 100, 0), qMax<qreal>(1.0, s / 16)));
    p.setBrush(enabled ? QColor(255, 230, 60) : QColor(200, 200, 200));
    p.drawPath(sheet);

    // The turned-up corner lies on the inner side of the cut, sharing its slanted edge with the
    // sheet; with a side of 100 its points are (94, 66), (66, 66) and (66, 94).
    QPainterPath corner;
    corner.moveTo(note.right(), note.bottom() - fold);
    corner.lineTo(note.right() - fold, note.bottom() - fold);
    corner.lineTo(note.right() - fold, note.bottom());
    corner.closeSubpath();
    p.setBrush(enabled ? QColor(220, 180, 20) : QColor(160, 160, 160));
    p.drawPath(corner);

    p.setPen(QPen(QColor(150, 120, 0), qMax<qreal>(1.0, s / 24)));
    for (int line = 1; line <= 3; ++line) {
        // With a side of 100 the lines fall at about 25.6, 45.1 and 64.7, the last just above the
        // fold, which begins at 66.
        const qreal y = note.top() + note.height() * line / 4.5;
        p.drawLine(QPointF(note.left() + s * 0.14, y), QPointF(note.right() - s * 0.14, y));
    }
}

QIcon programIcon()
{
    // The QIcon takes ownership of the engine, here and in the functions below.
    return QIcon(new NoteIconEngine);
}

QIcon bellIcon()
{
    return QIcon(new BellEngine);
}

QIcon captionGlyphIcon(CaptionGlyph glyph)
{
    // The caption's note icon has the same picture name as the program's icon, so both use the
    // same cached pixmaps.
    return glyph == CaptionGlyph::NoteIcon ? programIcon() : QIcon(new ButtonEngine(glyph));
}

QIcon overviewImage(OverviewImage image)
{
    return QIcon(new OverviewIconEngine(image));
}

QIcon noteStackImage(const QColor &sheet, bool shown)
{
    return QIcon(new StackEngine(sheet, shown));
}

QIcon colourSwatch(const QColor &colour)
{
    return QIcon(new SwatchEngine(colour));
}

QIcon binIcon()
{
    return QIcon(new BinEngine);
}

QIcon overflowIcon(Qt::Orientation bar)
{
    return QIcon(new OverflowEngine(bar));
}
