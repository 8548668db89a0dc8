#include "platform/dialogform.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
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

// Screen readers hear a drop-down box's new value only when its entry takes the focus: a
// box changed by the arrow keys while closed gives the focus to its entry as its open list
// would, and its list selects that entry as the list's own selection.
void tellChosenEntry(QComboBox *box)
{
    // The toolkit selects the entry in the list only when the list opens.
    if (QItemSelectionModel *selection = box->view()->selectionModel())
        selection->setCurrentIndex(box->model()->index(box->currentIndex(), box->modelColumn(), box->rootModelIndex()),
                                   QItemSelectionModel::ClearAndSelect);
    if (!box->hasFocus() || box->view()->isVisible())
        return;
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(box->view());
    QAccessibleInterface *entry = list && list->tableInterface()
                                      ? list->tableInterface()->cellAt(box->currentIndex(), box->modelColumn())
                                      : nullptr;
    if (!entry)
        return;
    QAccessibleEvent focus(entry, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

// A drop-down box as screen readers see it. Qt's own names a box on this platform by the
// entry it shows, which tells nothing of what is chosen there ("light yellow" for the
// notes' background); this one takes the name its label gave it, and holds the box's list
// as the toolkit's own does. Screen readers read a box's value from the selection of that
// list, which Qt 6.4 does not offer them, and else from the box's text: the entry it
// shows is that text, read-only.
class NamedComboBox final : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit NamedComboBox(QComboBox *box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
    {
        tellChosenEntry(box);
        QObject::connect(box, &QComboBox::currentIndexChanged, box, [box] { tellChosenEntry(box); });
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(int start, int end) const override { return box()->currentText().mid(start, end - start); }
    int characterCount() const override { return int(box()->currentText().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    void selection(int, int *start, int *end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    QString attributes(int, int *start, int *end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value || (t == QAccessible::Name && box()->accessibleName().isEmpty()))
            return box()->currentText();
        return QAccessibleWidget::text(t);
    }

    // The list, and the text one types in, as in the toolkit's own box.
    int childCount() const override { return box()->isEditable() ? 2 : 1; }
    QAccessibleInterface *child(int index) const override
    {
        QWidget *part = nullptr;
        if (index == 0)
            part = box()->view();
        else if (index == 1)
            part = box()->lineEdit();
        return part ? QAccessible::queryAccessibleInterface(part) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (child && child->object() && child->object() == this->child(i)->object())
                return i;
        return -1;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (action == showMenuAction() || action == pressAction())
            box()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }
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
