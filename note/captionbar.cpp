/*
 * Draws a note's caption bar and turns the input on its icon and buttons into signals for the
 * note. The images let the mouse through, so the bar finds the part under the pointer at the
 * press, keeps it in m_pressed, and lets move and release act on that part. Keys and the screen
 * reader's press action go through press(), which chooses the signal by the image's glyph. The
 * roll image's glyph thus decides which way the next roll goes, and showRolledUp() must keep it in
 * step with the note.
 */
#include "note/captionbar.h"

#include "platform/screen.h"
#include "platform/windowsystem.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace {

// Pixels on the bar, as the window system measures them at 15 twips per pixel.
constexpr int imageWidth = 16;
constexpr int imageHeight = 14;
constexpr int imageTop = 2;
// Counted from the bar's right edge to an image's left edge: on a bar 200 pixels wide the close
// button covers x 182 to 197 and the roll button 164 to 179, two pixels apart.
constexpr int closeFromRight = 18;
constexpr int rollFromRight = 36;
constexpr int captionColumns = 4; // the caption starts four average characters in

QFont captionFont()
{
    QFont font;
    font.setPointSizeF(8.25);
    font.setBold(true);
    return font;
}

// A caption image as a screen reader sees it: a button that can be pressed.
class CaptionImageAccessible final : public QAccessibleWidget
{
public:
    explicit CaptionImageAccessible(CaptionImage *image)
        : QAccessibleWidget(image, QAccessible::Button)
    {
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        auto *image = static_cast<CaptionImage *>(widget());
        if (actionName != pressAction())
            QAccessibleWidget::doAction(actionName);
        else if (auto *bar = qobject_cast<CaptionBar *>(image->parentWidget()))
            bar->press(image);
    }
};

// Qt asks this for objects of other classes too; a null answer for anything but a caption image
// lets it try its other factories.
QAccessibleInterface *captionImageAccessible(const QString &, QObject *object)
{
    auto *image = qobject_cast<CaptionImage *>(object);
    return image ? new CaptionImageAccessible(image) : nullptr;
}

QString spokenName(CaptionImage::Glyph glyph)
{
    switch (glyph) {
    case CaptionImage::Glyph::NoteIcon:
        return CaptionBar::tr("note menu");
    case CaptionImage::Glyph::RollUp:
        return CaptionBar::tr("roll up");
    case CaptionImage::Glyph::RollDown:
        return CaptionBar::tr("roll down");
    case CaptionImage::Glyph::CloseRaised:
    case CaptionImage::Glyph::ClosePressed:
        break;
    }
    return CaptionBar::tr("close");
}

bool pressesButton(const QKeyEvent *key)
{
    return key->modifiers() == Qt::NoModifier
           && (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
}

} // namespace

CaptionImage::CaptionImage(Glyph glyph, const char *name, QWidget *parent)
    : QWidget(parent)
    , m_glyph(glyph)
{
    // Accessible factories serve the whole program, so the static variable installs this one with
    // the first image and not again for each later one.
    static const bool accessible = [] {
        QAccessible::installFactory(captionImageAccessible);
        return true;
    }();
    Q_UNUSED(accessible);
    setObjectName(QLatin1String(name));
    setFixedSize(imageWidth, imageHeight);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::TabFocus);
    showGlyph();
}

// Asked on every resize of the note, when the glyph mostly stays as it is.
void CaptionImage::setGlyph(Glyph glyph)
{
    if (glyph == m_glyph)
        return;
    m_glyph = glyph;
    showGlyph();
}

void CaptionImage::showGlyph()
{
    m_picture = captionGlyphIcon(m_glyph);
    setAccessibleName(spokenName(m_glyph));
    update();
}

void CaptionImage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        setAccessibleName(spokenName(m_glyph));
    QWidget::changeEvent(event);
}

void CaptionImage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    m_picture.paint(&p, rect());
    if (hasFocus()) {
        const auto *bar = qobject_cast<const CaptionBar *>(parentWidget());
        p.setPen(QPen(bar ? bar->textColor() : palette().color(QPalette::WindowText), 1, Qt::DotLine));
        // An outline one pixel wide reaches one pixel beyond its rectangle at the right and
        // bottom: 15 by 13 here fills columns 0 to 15 and rows 0 to 13 of the image.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

CaptionBar::CaptionBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("picCaption"));
    setFont(captionFont());
    // Qt no longer clears the bar before a paint, so paintEvent() must fill all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_icon = new CaptionImage(CaptionImage::Glyph::NoteIcon, "Image2", this);
    m_icon->move(2, imageTop);
    m_roll = new CaptionImage(CaptionImage::Glyph::RollUp, "imgRollup", this);
    m_close = new CaptionImage(CaptionImage::Glyph::CloseRaised, "imgClose", this);
    for (CaptionImage *image : {m_icon, m_roll, m_close})
        image->installEventFilter(this);
    placeButtons();
}

void CaptionBar::press(CaptionImage *image)
{
    switch (image->glyph()) {
    case CaptionImage::Glyph::NoteIcon:
        openMenu();
        break;
    case CaptionImage::Glyph::RollUp:
        emit rollClicked(0);
        break;
    case CaptionImage::Glyph::RollDown:
        emit rollClicked(1);
        break;
    case CaptionImage::Glyph::CloseRaised:
    case CaptionImage::Glyph::ClosePressed:
        emit closeReleased();
        break;
    }
}

void CaptionBar::openMenu()
{
    // The same order as a mouse click gives, press before release: the note is reported as chosen
    // before its menu is asked for.
    emit iconPressed();
    emit menuRequested(m_icon->mapToGlobal(QPoint(0, m_icon->height())));
}

bool CaptionBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && pressesButton(static_cast<QKeyEvent *>(event))) {
        // The filter is installed on the three caption images alone, so the cast holds. Returning
        // true keeps the key from going on to the image and its parents.
        press(static_cast<CaptionImage *>(watched));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CaptionBar::setColors(const QColor &back, const QColor &text)
{
    m_back = back;
    m_text = text;
}

void CaptionBar::print(const QString &caption)
{
    m_caption = caption;
    setAccessibleName(caption);
    update();
}

void CaptionBar::placeButtons()
{
    m_close->move(width() - closeFromRight, imageTop);
    m_roll->move(width() - rollFromRight, imageTop);
}

void CaptionBar::showRolledUp(bool rolledUp)
{
    m_roll->setGlyph(rolledUp ? CaptionImage::Glyph::RollDown : CaptionImage::Glyph::RollUp);
}

void CaptionBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_back);
    p.setPen(m_text);
    const QFontMetrics metrics(font());
    // drawText() takes the baseline, so adding the ascent puts the top of the text level with the
    // images. With an average character 6 pixels wide the caption starts at x 24, clear of the
    // icon, which ends at 17.
    p.drawText(captionColumns * metrics.averageCharWidth(), imageTop + metrics.ascent(), m_caption);
}

CaptionBar::Part CaptionBar::partAt(const QPoint &pos) const
{
    if (m_icon->geometry().contains(pos))
        return Part::Icon;
    if (m_close->geometry().contains(pos))
        return Part::Close;
    if (m_roll->geometry().contains(pos))
        return Part::Roll;
    return Part::Bar;
}

void CaptionBar::mousePressEvent(QMouseEvent *event)
{
    m_pressed = partAt(event->position().toPoint());
    switch (m_pressed) {
    case Part::Bar: {
        stopPlacingAgain(window());
        const QPoint at = event->globalPosition().toPoint();
        // The first move is measured from here; without it the window would jump by the distance
        // from the last drag's end.
        lastx = at.x();
        lasty = at.y();
        break;
    }
    case Part::Icon:
        emit iconPressed();
        break;
    case Part::Close:
        m_close->setGlyph(CaptionImage::Glyph::ClosePressed);
        break;
    case Part::Roll:
        break;
    }
}

// The window moves under the pointer, so the bar's own coordinates cannot measure the
// drag: it follows the pointer's place on the screen.
void CaptionBar::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed != Part::Bar || event->buttons() != Qt::LeftButton)
        return;
    // A window system that ignores plain moves moves the window itself, to the release.
    if (!windowPlacesKnown() && window()->windowHandle() && window()->windowHandle()->startSystemMove())
        return;
    const QPoint now = event->globalPosition().toPoint();
    window()->move(window()->pos() + QPoint(now.x() - lastx, now.y() - lasty));
    // The next move counts from here: when the pointer goes from 500 to 507 and on to 510, the
    // window moves by 7 and then by 3.
    lastx = now.x();
    lasty = now.y();
    emit dragged();
}

void CaptionBar::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    switch (m_pressed) {
    case Part::Bar:
        if (rect().contains(at.toPoint()))
            emit clicked();
        break;
    case Part::Icon:
        if (event->button() == Qt::LeftButton)
            emit menuRequested(event->globalPosition().toPoint());
        break;
    case Part::Roll:
        // A press that slid off the button before the release does nothing.
        if (m_roll->geometry().contains(at.toPoint()))
            press(m_roll);
        break;
    case Part::Close: {
        // Goes up first, wherever the pointer is, so sliding off the button and letting go leaves
        // it raised and closes nothing.
        m_close->setGlyph(CaptionImage::Glyph::CloseRaised);
        // Released on the button, its right and bottom edge lines included.
        const QPointF onButton = at - m_close->pos();
        // With the button 16 pixels wide, x 16 still counts and 16.5 does not;
        // geometry().contains() would end at 15.
        if (onButton.x() >= 0 && onButton.x() <= m_close->width() && onButton.y() >= 0
            && onButton.y() <= m_close->height())
            emit closeReleased();
        break;
    }
    }
}

void CaptionBar::resizeEvent(QResizeEvent *event)
{
    placeButtons();
    QWidget::resizeEvent(event);
}
