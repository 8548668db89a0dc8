#include "platform/dialogform.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

// "&Date:" is read out as "Date": every & goes but one that another & follows. Without a
// regular expression, whose library costs half a megabyte of memory at every start.
QString spokenName(const QString &label)
{
    QString text;
    text.reserve(label.size());
    for (qsizetype i = 0; i < label.size(); ++i)
        if (label[i] != QLatin1Char('&') || (i + 1 < label.size() && label[i + 1] == QLatin1Char('&')))
            text += label[i];
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

// What a drop-down box shows, as a read-only text inside it: screen readers take the text
// in a box for the value it holds.
class ShownEntry final : public QAccessibleInterface
{
public:
    explicit ShownEntry(QComboBox *box)
        : m_box(box)
    {
    }

    bool isValid() const override { return !m_box.isNull(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_box ? m_box->window()->windowHandle() : nullptr; }
    QList<std::pair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation) const override
    {
        return {};
    }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_box.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return m_box && (t == QAccessible::Name || t == QAccessible::Value) ? m_box->currentText() : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    // It fills the box.
    QRect rect() const override
    {
        const QAccessibleInterface *box = parent();
        return box ? box->rect() : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::EditableText; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        state.invisible = !m_box || !m_box->isVisible();
        return state;
    }

private:
    QPointer<QComboBox> m_box;
};

// A drop-down box as screen readers see it. Qt's own names a box on this platform by the
// entry it shows, which tells nothing of what is chosen there ("light yellow" for the
// notes' background); this one takes the name its label gave it, and the entry it shows is
// its value and the text inside it.
class NamedComboBox final : public QAccessibleWidget
{
public:
    explicit NamedComboBox(QComboBox *box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
        , m_entry(new ShownEntry(box))
        , m_entryId(QAccessible::registerAccessibleInterface(m_entry))
    {
    }

    // The entry goes with the box, unless the toolkit's cache, which holds both, went first.
    ~NamedComboBox() override
    {
        if (QAccessible::accessibleInterface(m_entryId) == m_entry)
            QAccessible::deleteAccessibleInterface(m_entryId);
    }

    QString text(QAccessible::Text t) const override
    {
        const auto *box = static_cast<QComboBox *>(widget());
        if (t == QAccessible::Value || (t == QAccessible::Name && box->accessibleName().isEmpty()))
            return box->currentText();
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override { return index == 0 ? m_entry : nullptr; }
    int indexOfChild(const QAccessibleInterface *child) const override { return child == m_entry ? 0 : -1; }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (action == showMenuAction() || action == pressAction())
            static_cast<QComboBox *>(widget())->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    ShownEntry *m_entry;
    QAccessible::Id m_entryId;
};

QAccessibleInterface *namedComboBox(const QString &, QObject *object)
{
    auto *box = qobject_cast<QComboBox *>(object);
    return box ? new NamedComboBox(box) : nullptr;
}

} // namespace

void DialogTexts::add(QWidget *control, const UiText &text)
{
    m_entries.append({control, text});
}

void DialogTexts::show(Language language) const
{
    for (const Entry &entry : m_entries) {
        QWidget *control = entry.control;
        const QString text = entry.text.in(language);
        if (!control)
            continue;
        if (control->isWindow()) {
            control->setWindowTitle(text);
        } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
            button->setText(text);
        } else if (auto *frame = qobject_cast<QGroupBox *>(control)) {
            frame->setTitle(text);
        } else if (auto *label = qobject_cast<QLabel *>(control); label && label->pixmap().isNull()) {
            label->setText(text);
            if (QWidget *named = label->buddy())
                named->setAccessibleName(spokenName(text));
        } else {
            control->setAccessibleName(text);
        }
    }
}

DialogForm::DialogForm(QWidget *container, TwipsLayout *layout, DialogTexts &texts)
    : m_container(container)
    , m_layout(layout)
    , m_texts(texts)
{
    static const bool installed = [] {
        QAccessible::installFactory(namedComboBox);
        return true;
    }();
    Q_UNUSED(installed);
}

void DialogForm::place(QWidget *control, const char *name, const QRectF &twips)
{
    control->setObjectName(QLatin1String(name));
    m_layout->add(control, twips);
}

QLabel *DialogForm::label(const char *name, const QPointF &twips, const UiText &text, QWidget *names)
{
    auto *label = add<QLabel>(name, QRectF(twips, QSizeF()));
    label->setBuddy(names);
    m_texts.add(label, text);
    return label;
}

QPushButton *DialogForm::button(const char *name, const QRectF &twips, const UiText &text)
{
    auto *button = add<QPushButton>(name, twips);
    m_texts.add(button, text);
    return button;
}

QCheckBox *DialogForm::checkBox(const char *name, const QRectF &twips, const UiText &text)
{
    auto *box = add<QCheckBox>(name, twips);
    m_texts.add(box, text);
    return box;
}

DialogForm DialogForm::frame(const char *name, const QRectF &twips, const UiText &title)
{
    auto *frame = add<QGroupBox>(name, twips);
    m_texts.add(frame, title);
    return {frame, new TwipsLayout(frame, twips.width(), twips.height()), m_texts};
}

void DialogForm::setText(QWidget *control, const UiText &text)
{
    m_texts.add(control, text);
}

void DialogForm::setRoomFor(QWidget *box, const QString &sample)
{
    m_layout->setRoomFor(box, sample);
}
