#include "note/captionbar.h"

#include "platform/accessiblestates.h"
#include "platform/screen.h"
#include "platform/windowsystem.h"

#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace {

// Pixels on the bar, as the window system measures them at 15 twips per pixel.
constexpr int imageWidth = 16;
constexpr int imageHeight = 14;
constexpr int imageTop = 2;
constexpr int closeFromRight = 18;
constexpr int rollFromRight = 36;
constexpr int captionColumns = 4; // the caption starts four average characters in
constexpr int captionGap = 2;     // pixels between the caption's end and the roll button

QFont captionFont()
{
    QFont font;
    font.setPointSizeF(8.25);
    font.setBold(true);
    return font;
}

using Part = CaptionBar::Part;

// The pictures are the same on every note.
const QIcon &picture(CaptionGlyph glyph)
{
    static const std::array<QIcon, 5> pictures{
        captionGlyphIcon(CaptionGlyph::NoteIcon), captionGlyphIcon(CaptionGlyph::RollUp),
        captionGlyphIcon(CaptionGlyph::RollDown), captionGlyphIcon(CaptionGlyph::CloseRaised),
        captionGlyphIcon(CaptionGlyph::ClosePressed)};
    return pictures[std::size_t(glyph)];
}

// A button's place among the bar's buttons, which is also its place among the bar's
// accessible children.
int indexOf(Part button)
{
    return int(button) - int(Part::Icon);
}

QString spokenName(CaptionGlyph glyph)
{
    switch (glyph) {
    case CaptionGlyph::NoteIcon:
        return CaptionBar::tr("note menu");
    case CaptionGlyph::RollUp:
        return CaptionBar::tr("roll up");
    case CaptionGlyph::RollDown:
        return CaptionBar::tr("roll down");
    case CaptionGlyph::CloseRaised:
    case CaptionGlyph::ClosePressed:
        break;
    }
    return CaptionBar::tr("close");
}

// A button of the bar as a screen reader sees it: a button that can be pressed. It is no
// widget and has no object of its own; the bar's interface makes it and deletes it.
class CaptionButtonAccessible final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    CaptionButtonAccessible(QAccessibleWidget *bar, Part button)
        : m_bar(bar)
        , m_button(button)
    {
    }

    bool isValid() const override { return m_bar->isValid(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_bar->window(); }
    QAccessibleInterface *parent() const override { return m_bar; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Button; }
    void setText(QAccessible::Text, const QString &) override { }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? spokenName(bar()->glyph(m_button)) : QString();
    }

    QRect rect() const override
    {
        const QRect onBar = bar()->partRect(m_button);
        return QRect(bar()->mapToGlobal(onBar.topLeft()), onBar.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.focusable = true;
        state.focused = bar()->hasFocus() && bar()->focusedPart() == m_button;
        state.pressed = bar()->glyph(m_button) == CaptionGlyph::ClosePressed;
        // The roll button folds the note: screen readers tell a fold by these states.
        if (m_button == Part::Roll) {
            state.expandable = true;
            state.collapsed = bar()->glyph(m_button) == CaptionGlyph::RollDown;
            state.expanded = !state.collapsed;
        }
        state.invisible = !bar()->isVisible();
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    void doAction(const QString &action) override
    {
        if (action == pressAction())
            bar()->press(m_button);
        else if (action == setFocusAction())
            bar()->focusPart(m_button);
    }

private:
    CaptionBar *bar() const { return static_cast<CaptionBar *>(m_bar->object()); }

    QAccessibleWidget *m_bar;
    Part m_button;
};

// The bar as a screen reader sees it: its buttons are its children. They live in the
// toolkit's register of interfaces, which screen readers find them by, as long as the bar's
// interface does; it goes with the bar.
class CaptionBarAccessible final : public QAccessibleWidget
{
public:
    explicit CaptionBarAccessible(CaptionBar *bar)
        : QAccessibleWidget(bar)
    {
        for (const Part button : CaptionBar::buttons)
            m_buttons[indexOf(button)] =
                QAccessible::registerAccessibleInterface(new CaptionButtonAccessible(this, button));
    }

    ~CaptionBarAccessible() override
    {
        for (const QAccessible::Id id : m_buttons)
            QAccessible::deleteAccessibleInterface(id);
    }

    // The keyboard is on one of the buttons, never on the bar around them.
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.focused = false;
        return state;
    }

    int childCount() const override { return int(m_buttons.size()); }

    QAccessibleInterface *child(int index) const override
    {
        return index >= 0 && index < childCount() ? QAccessible::accessibleInterface(m_buttons[index]) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *button) const override
    {
        for (int index = 0; index < childCount(); ++index)
            if (child(index) == button)
                return index;
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int index = 0; index < childCount(); ++index)
            if (child(index)->rect().contains(x, y))
                return child(index);
        return nullptr;
    }

    QAccessibleInterface *focusChild() const override
    {
        const auto *bar = static_cast<const CaptionBar *>(widget());
        return bar->hasFocus() ? child(indexOf(bar->focusedPart())) : nullptr;
    }

private:
    std::array<QAccessible::Id, CaptionBar::buttons.size()> m_buttons{};
};

QAccessibleInterface *captionBarAccessible(const QString &, QObject *object)
{
    // Also asked while a bar is being destroyed, when it is a bar no more.
    auto *bar = qobject_cast<CaptionBar *>(object);
    return bar ? new CaptionBarAccessible(bar) : nullptr;
}

bool pressesButton(const QKeyEvent *key)
{
    return key->modifiers() == Qt::NoModifier
           && (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
}

} // namespace

CaptionBar::CaptionBar(QWidget *parent, CaptionHandler &handler)
    : QWidget(parent)
    , m_handler(handler)
{
    static const bool accessible = [] {
        QAccessible::installFactory(captionBarAccessible);
        return true;
    }();
    Q_UNUSED(accessible);
    setObjectName(QStringLiteral("picCaption"));
    setFont(captionFont());
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::TabFocus);
}

CaptionGlyph CaptionBar::glyph(Part button) const
{
    return m_glyphs[indexOf(button)];
}

// The pictures are as tall as the caption's letters, and never smaller than at 96 dots per
// inch: a larger font on the desktop makes larger buttons to read and to hit.
QSize CaptionBar::buttonSize() const
{
    const int height = qMax(imageHeight, fontMetrics().height());
    return {height * imageWidth / imageHeight, height};
}

QRect CaptionBar::partRect(Part button) const
{
    const QSize size = buttonSize();
    const int grown = size.width() - imageWidth;
    switch (button) {
    case Part::Icon:
        return {{2, imageTop}, size};
    case Part::Roll:
        return {{width() - rollFromRight - 2 * grown, imageTop}, size};
    case Part::Close:
        return {{width() - closeFromRight - grown, imageTop}, size};
    case Part::Bar:
        break;
    }
    return rect();
}

// Asked on every resize of the note, when the glyph mostly stays as it is.
void CaptionBar::setGlyph(Part button, CaptionGlyph glyph)
{
    CaptionGlyph &shown = m_glyphs[indexOf(button)];
    if (glyph == shown)
        return;
    const bool renamed = spokenName(glyph) != spokenName(shown);
    shown = glyph;
    update(partRect(button));
    if (renamed)
        tellScreenReaders(button, QAccessible::NameChanged);
    if (button == Part::Roll)
        tellFolded();
}

void CaptionBar::tellScreenReaders(Part button, QAccessible::Event change)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(this, change);
    event.setChild(indexOf(button));
    QAccessible::updateAccessibility(&event);
}

void CaptionBar::tellFolded()
{
    if (!QAccessible::isActive())
        return;
    QAccessible::State folding;
    folding.expanded = true;
    folding.collapsed = true;
    QAccessibleStateChangeEvent event(this, folding);
    event.setChild(indexOf(Part::Roll));
    tellStateChange(event);
}

void CaptionBar::focusPart(Part button)
{
    update(partRect(m_focused));
    m_focused = button;
    update(partRect(m_focused));
    if (hasFocus())
        tellScreenReaders(button, QAccessible::Focus);
    else
        setFocus(Qt::OtherFocusReason);
}

void CaptionBar::focusInEvent(QFocusEvent *event)
{
    // Coming by Tab from before the bar, the keyboard lands on its first button; by
    // Shift+Tab from after it, on its last; coming back with the window, where it was.
    if (event->reason() == Qt::TabFocusReason)
        m_focused = buttons.front();
    else if (event->reason() == Qt::BacktabFocusReason)
        m_focused = buttons.back();
    QWidget::focusInEvent(event);
    // The toolkit tells screen readers of the bar's focus once this returns; the button's
    // comes after it, so that the button is what they read.
    if (QAccessible::isActive())
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (hasFocus())
                    tellScreenReaders(m_focused, QAccessible::Focus);
            },
            Qt::QueuedConnection);
}

// Tab and Shift+Tab walk the buttons before they leave the bar.
bool CaptionBar::focusNextPrevChild(bool next)
{
    const int to = indexOf(m_focused) + (next ? 1 : -1);
    if (!hasFocus() || to < 0 || to >= int(buttons.size()))
        return QWidget::focusNextPrevChild(next);
    focusPart(buttons[std::size_t(to)]);
    return true;
}

void CaptionBar::keyPressEvent(QKeyEvent *event)
{
    if (pressesButton(event))
        press(m_focused);
    else
        QWidget::keyPressEvent(event);
}

void CaptionBar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        for (const Part button : buttons)
            tellScreenReaders(button, QAccessible::NameChanged);
    QWidget::changeEvent(event);
}

void CaptionBar::press(Part button)
{
    switch (glyph(button)) {
    case CaptionGlyph::NoteIcon:
        openMenu();
        break;
    case CaptionGlyph::RollUp:
        m_handler.rollClicked(0);
        break;
    case CaptionGlyph::RollDown:
        m_handler.rollClicked(1);
        break;
    case CaptionGlyph::CloseRaised:
    case CaptionGlyph::ClosePressed:
        m_handler.closeReleased();
        break;
    }
}

void CaptionBar::openMenu()
{
    const QRect icon = partRect(Part::Icon);
    openMenuAt(mapToGlobal(icon.topLeft() + QPoint(0, icon.height())));
}

void CaptionBar::openMenuAt(const QPoint &global)
{
    m_handler.iconPressed();
    m_handler.menuRequested(global);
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

void CaptionBar::showRolledUp(bool rolledUp)
{
    setGlyph(Part::Roll, rolledUp ? CaptionGlyph::RollDown : CaptionGlyph::RollUp);
}

void CaptionBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_back);
    p.setPen(m_text);
    const QFontMetrics metrics(font());
    const int left = captionColumns * metrics.averageCharWidth();
    const int room = partRect(Part::Roll).left() - captionGap - left;
    p.drawText(left, imageTop + metrics.ascent(), metrics.elidedText(m_caption, Qt::ElideRight, room));
    for (const Part button : buttons)
        picture(glyph(button)).paint(&p, partRect(button));
    if (hasFocus()) {
        p.setPen(QPen(m_text, 1, Qt::DotLine));
        p.drawRect(partRect(m_focused).adjusted(0, 0, -1, -1));
    }
}

CaptionBar::Part CaptionBar::partAt(const QPoint &pos) const
{
    for (const Part button : buttons)
        if (partRect(button).contains(pos))
            return button;
    return Part::Bar;
}

void CaptionBar::mousePressEvent(QMouseEvent *event)
{
    m_pressed = partAt(event->position().toPoint());
    switch (m_pressed) {
    case Part::Bar: {
        stopPlacingAgain(window());
        const QPoint at = event->globalPosition().toPoint();
        lastx = at.x();
        lasty = at.y();
        break;
    }
    case Part::Icon:
        m_handler.iconPressed();
        break;
    case Part::Close:
        setGlyph(Part::Close, CaptionGlyph::ClosePressed);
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
    lastx = now.x();
    lasty = now.y();
    m_handler.barDragged();
}

// A right click on the bar opens the note's menu there, as a title bar's does; the icon
// keeps its own menu for the left button, and the keyboard's request goes to the note.
void CaptionBar::contextMenuEvent(QContextMenuEvent *event)
{
    if (event->reason() == QContextMenuEvent::Mouse && partAt(event->pos()) == Part::Bar)
        openMenuAt(event->globalPos());
    else
        event->ignore();
}

void CaptionBar::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    switch (m_pressed) {
    case Part::Bar:
        if (rect().contains(at.toPoint()))
            m_handler.barClicked();
        break;
    case Part::Icon:
        if (event->button() == Qt::LeftButton)
            m_handler.menuRequested(event->globalPosition().toPoint());
        break;
    case Part::Roll:
        if (partRect(Part::Roll).contains(at.toPoint()))
            press(Part::Roll);
        break;
    case Part::Close: {
        setGlyph(Part::Close, CaptionGlyph::CloseRaised);
        // Released on the button, its right and bottom edge lines included.
        const QRect button = partRect(Part::Close);
        const QPointF onButton = at - button.topLeft();
        if (onButton.x() >= 0 && onButton.x() <= button.width() && onButton.y() >= 0 && onButton.y() <= button.height())
            m_handler.closeReleased();
        break;
    }
    }
}
