#include "note/quillo.h"

#include "core/appstate.h"
#include "core/caption.h"
#include "core/screenplace.h"
#include "core/texts.h"
#include "note/captionbar.h"
#include "note/noteevents.h"
#include "note/notelook.h"
#include "note/notetext.h"
#include "platform/menubutton.h"
#include "platform/palettecolor.h"
#include "platform/screen.h"
#include "platform/systemcolors.h"
#include "platform/topmost.h"
#include "platform/windowflags.h"
#include "platform/windowstates.h"
#include "platform/windowsystem.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QWindow>
#include <cmath>

namespace {

constexpr double captionHeight = 270; // twips
constexpr int frame = 4;              // pixels of sizable frame on every side
constexpr int smallestWidth = 64;     // room for the icon and both buttons
// A place or size beyond this many pixels is no place on any screen.
constexpr double pixelLimit = 1 << 24;

bool asksToFind(const QEvent *event)
{
    return event->type() == QEvent::KeyPress && static_cast<const QKeyEvent *>(event)->matches(QKeySequence::Find);
}

} // namespace

quillo::quillo(AppState &state, NoteEvents &events, int slot)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    , slot(slot)
    , m_state(state)
    , m_events(events)
    , m_twipsx(twipsPerPixelX())
    , m_twipsy(static_cast<qint16>(std::lround(twipsPerPixelY())))
{
    setObjectName(QStringLiteral("quillo"));
    setMouseTracking(true);
    setMinimumSize(smallestWidth, toPixelsY(rolledHeight()));
    resize(toPixelsX(designWidth), toPixelsY(designHeight));
    centreOnScreen(this);
    m_place = {x() * m_twipsx, y() * double(m_twipsy)};
}

void quillo::makeBody()
{
    if (m_txtquillo)
        return;
    m_picCaption = new CaptionBar(this, *this);
    m_picCaption->setFixedHeight(toPixelsY(captionHeight));
    // A note comes up inactive; its activation, if any, follows.
    colourCaption(false);
    m_txtquillo = new NoteText(m_state.sound, m_state.settings, this);
    m_txtquillo->setFont(m_textFont);
    m_txtquillo->setPalette(m_textPalette);
    m_txtquillo->setCrlfText(m_text);
    m_text.clear();
    m_txtquillo->installEventFilter(this);
    connect(m_txtquillo, &QPlainTextEdit::textChanged, this, &quillo::onTextChanged);
    printCaption(windowTitle());
    // Typing goes into the text when the note is activated; the caption's buttons come
    // before it, by Shift+Tab.
    m_txtquillo->setFocus();
    placeBody();
}

void quillo::setVisible(bool visible)
{
    if (visible) {
        makeBody();
        if (!isVisible() && windowPlacesKnown())
            placeAgainOnceShown(this, [this, at = geometry().topLeft()] {
                if (geometry().topLeft() == at)
                    return true;
                placeAt(at);
                return false;
            });
    }
    QWidget::setVisible(visible);
    if (visible) {
        skipTaskbarAndPager(this, Tiling::Float);
        showOnAllWorkspaces(this, m_allWorkspaces);
    }
}

void quillo::setOnAllWorkspaces(bool all)
{
    m_allWorkspaces = all;
    valuesChanged();
    // A hidden note is told as it shows again.
    if (isVisible())
        showOnAllWorkspaces(this, all);
}

quillo *quillo::at(const AppState &state, int slot)
{
    return dynamic_cast<quillo *>(state.notes.view(slot));
}

quillo *quillo::live(const AppState &state, int slot)
{
    quillo *note = at(state, slot);
    return note && !note->deletedflag ? note : nullptr;
}

int quillo::toPixelsX(double twips) const
{
    return static_cast<int>(std::lround(twips / m_twipsx));
}

int quillo::toPixelsY(double twips) const
{
    return static_cast<int>(std::lround(twips / m_twipsy));
}

// A note's place is where its own area is, read as it is set (placeAt): a window manager
// that frames it all the same (i3 does) would otherwise move it by its frame at every
// start and every show. Where the window system places the windows and does not tell
// where, a note stands where the program last put it, as far as the program knows: so a
// run there never loses the places the notes had.
double quillo::left() const
{
    return windowPlacesKnown() ? ownPlace().x() * m_twipsx : m_place.x();
}
double quillo::top() const
{
    return windowPlacesKnown() ? ownPlace().y() * double(m_twipsy) : m_place.y();
}
QPoint quillo::ownPlace() const
{
    return m_ownPlace.value_or(geometry().topLeft());
}
double quillo::widthTwips() const
{
    return width() * m_twipsx;
}
double quillo::heightTwips() const
{
    return height() * double(m_twipsy);
}

double quillo::rolledHeight() const
{
    return captionHeight + 2.0 * frame * m_twipsy;
}

// Places and sizes that no screen could show are refused, as the window system would.
void quillo::setLeft(double twips)
{
    if (std::fabs(twips / m_twipsx) < pixelLimit) {
        m_ownPlace.reset();
        placeAt({toPixelsX(twips), geometry().y()});
        m_place.setX(twips);
        // A hidden window is told of no move until it shows.
        valuesChanged();
    }
}

void quillo::setTop(double twips)
{
    if (std::fabs(twips / m_twipsy) < pixelLimit) {
        m_ownPlace.reset();
        placeAt({geometry().x(), toPixelsY(twips)});
        m_place.setY(twips);
        valuesChanged();
    }
}

void quillo::placeAt(const QPoint &topLeft)
{
    setGeometry(QRect(topLeft, size()));
}

void quillo::keepReachable(const QList<QRect> &areas)
{
    if (!windowPlacesKnown())
        return;
    const QPoint own = ownPlace();
    const QPoint place = reachablePlace(QRect(own, size()), toPixelsY(rolledHeight()), areas);
    m_ownPlace = place == own ? std::nullopt : std::optional(own);
    if (place != geometry().topLeft()) {
        stopPlacingAgain(this);
        placeAt(place);
    }
}

void quillo::setWidthTwips(double twips)
{
    if (twips >= 0 && twips / m_twipsx < pixelLimit) {
        resize(toPixelsX(twips), height());
        valuesChanged();
    }
}

void quillo::setHeightTwips(double twips)
{
    if (twips >= 0 && twips / m_twipsy < pixelLimit) {
        resize(width(), toPixelsY(twips));
        valuesChanged();
    }
}

QString quillo::text() const
{
    return m_txtquillo ? m_txtquillo->crlfText() : m_text;
}

void quillo::setText(const QString &text)
{
    if (m_txtquillo) {
        m_txtquillo->setCrlfText(text);
        return;
    }
    m_text = NoteText::asHeld(text);
    onTextChanged();
}

NoteAlarm quillo::alarm() const
{
    return m_alarm;
}

void quillo::setAlarm(const NoteAlarm &alarm)
{
    m_alarm = alarm;
    valuesChanged();
    emit m_events.alarmChanged(slot);
}

QPalette quillo::textPalette() const
{
    return m_textPalette.resolve(palette());
}

QFont quillo::textFont() const
{
    return m_textFont.resolve(font());
}

void quillo::applyLook(const NoteLook &look)
{
    m_textFont = look.font;
    m_textPalette = look.paletteWith(backcolor, forecolor);
    if (m_txtquillo) {
        m_txtquillo->setFont(m_textFont);
        m_txtquillo->setPalette(m_textPalette);
    }
    update();
}

void quillo::setColours(std::optional<qint16> back, std::optional<qint16> fore, const NoteLook &look)
{
    const bool changed = back != backcolor || fore != forecolor;
    backcolor = back;
    forecolor = fore;
    applyLook(look);
    if (!changed)
        return;
    valuesChanged();
    emit m_events.coloursChanged(slot);
}

void quillo::setcaption()
{
    printCaption(captstr);
}

void quillo::printCaption(const QString &text)
{
    setWindowTitle(text);
    if (!m_txtquillo)
        return;
    m_picCaption->print(text);
    // A screen reader names the text after the caption it shows, as a box after its label.
    m_txtquillo->setAccessibleName(text);
}

QString quillo::getcaption() const
{
    return noteCaption(m_state.settings, text());
}

void quillo::onTextChanged()
{
    // The table first: the lists told of the caption read the text from it.
    valuesChanged();
    captstr = getcaption();
    setcaption();
    updateoverview();
}

void quillo::valuesChanged()
{
    m_state.notes.update(slot, record());
    m_state.changed();
}

void quillo::updateoverview()
{
    emit m_events.captionChanged(slot, captstr);
}

void quillo::setShown(bool shown, Activation activation)
{
    if (shown && activation == Activation::Leave) {
        showLeavingFocus(this);
    } else if (shown) {
        // A note the window manager minimised comes back too.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
        raise();
        activateWindow();
    } else {
        hide();
    }
    emit m_events.shownChanged(slot, shown);
}

NoteRecord quillo::record() const
{
    NoteRecord r;
    r.text = text();
    r.left = left();
    r.top = top();
    r.height = heightTwips();
    r.oldheight = ioldheight;
    r.width = widthTwips();
    r.hasrung = m_alarm.hasrung;
    r.ringearly = m_alarm.ringearly;
    r.date = m_alarm.alarmdate;
    r.time = m_alarm.alarmtime;
    r.reoccur = m_alarm.alarmreoccur;
    r.visible = isVisible();
    r.ontop = topme;
    r.allworkspaces = m_allWorkspaces;
    r.backcolor = backcolor;
    r.forecolor = forecolor;
    return r;
}

bool quillo::event(QEvent *event)
{
    // From the text or a caption button alike, the keyboard opens the note's menu as the
    // icon does.
    if (asksForMenu(event) && m_picCaption) {
        m_picCaption->openMenu();
        return true;
    }
    if (asksToFind(event)) {
        emit m_events.findRequested();
        return true;
    }
    // The store keeps where a note stands, its size and whether it shows.
    switch (event->type()) {
    case QEvent::Show:
        // Sent just before the window maps, which is when a window manager reads it.
        skipTaskbarAndPager(this, Tiling::Float);
        showOnAllWorkspaces(this, m_allWorkspaces);
        valuesChanged();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Hide:
        valuesChanged();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void quillo::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange) {
        // A window system may hand the activation back to a note that was hidden (or
        // deleted) meanwhile; such a note must not become the active note.
        if (isActiveWindow() && isVisible())
            onActivate();
        else
            onDeactivate();
    }
    QWidget::changeEvent(event);
}

void quillo::onActivate()
{
    emit m_events.activated(slot);
    if (topme)
        MakeTopmost(this);
    colourCaption(true);
    if (text().isEmpty())
        captstr = Texts::untitled.in(m_state.settings.language());
    setcaption();
}

void quillo::onDeactivate()
{
    if (!m_picCaption)
        return;
    colourCaption(false);
    setcaption();
}

void quillo::colourCaption(bool active)
{
    const CaptionColors colors = captionColors(active);
    m_picCaption->setColors(colors.back, colors.text);
}

// Closing a note through the window system (Alt+F4) only hides it: the note stays in the
// tray list and is saved, and "show" brings it back with its text.
void quillo::closeEvent(QCloseEvent *event)
{
    event->ignore();
    setShown(false);
}

bool quillo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_txtquillo && asksForMenu(event)) {
        m_picCaption->openMenu();
        return true;
    }
    // Before the text, which takes every key a full note has no room for.
    if (watched == m_txtquillo && asksToFind(event)) {
        emit m_events.findRequested();
        return true;
    }
    if (watched == m_txtquillo && event->type() == QEvent::KeyRelease)
        keyReleaseEvent(static_cast<QKeyEvent *>(event));
    return QWidget::eventFilter(watched, event);
}

void quillo::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::AltModifier)
        close();
}

Qt::Edges quillo::frameEdges(const QPoint &pos) const
{
    Qt::Edges edges;
    if (pos.x() < frame)
        edges |= Qt::LeftEdge;
    if (pos.x() >= width() - frame)
        edges |= Qt::RightEdge;
    if (pos.y() < frame)
        edges |= Qt::TopEdge;
    if (pos.y() >= height() - frame)
        edges |= Qt::BottomEdge;
    return edges;
}

void quillo::mouseMoveEvent(QMouseEvent *event)
{
    const Qt::Edges edges = frameEdges(event->position().toPoint());
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        const bool falling = edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge);
        setCursor(falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
    } else if (horizontal || vertical) {
        setCursor(horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    } else {
        unsetCursor();
    }
    QWidget::mouseMoveEvent(event);
}

void quillo::mousePressEvent(QMouseEvent *event)
{
    const Qt::Edges edges = frameEdges(event->position().toPoint());
    if (event->button() == Qt::LeftButton && edges && windowHandle())
        windowHandle()->startSystemResize(edges);
    QWidget::mousePressEvent(event);
}

void quillo::paintEvent(QPaintEvent *)
{
    // The frame takes the colour of the text.
    QPainter(this).fillRect(rect(), textPalette().color(QPalette::Base));
}

void quillo::resizeEvent(QResizeEvent *event)
{
    if (m_txtquillo)
        placeBody();
    QWidget::resizeEvent(event);
}

void quillo::placeBody()
{
    const QRect inner = rect().adjusted(frame, frame, -frame, -frame);
    const int bar = m_picCaption->height();
    m_txtquillo->setGeometry(inner.x(), inner.y() + bar, inner.width(), qMax(0, inner.height() - bar));
    m_picCaption->setGeometry(inner.x(), inner.y(), qMax(0, inner.width()), bar);
    m_picCaption->showRolledUp(height() <= toPixelsY(rolledHeight()));
}
