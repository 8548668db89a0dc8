#include "platform/dialogform.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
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

// A drop-down box as screen readers see it. Qt's own names a box on this platform by the
// entry it shows, which tells nothing of what is chosen there ("light yellow" for the
// notes' background); this one takes the name its label gave it, and the entry is its value.
class NamedComboBox final : public QAccessibleWidget
{
public:
    explicit NamedComboBox(QComboBox *box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        const auto *box = static_cast<QComboBox *>(widget());
        if (t == QAccessible::Value || (t == QAccessible::Name && box->accessibleName().isEmpty()))
            return box->currentText();
        return QAccessibleWidget::text(t);
    }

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

void DialogTexts::show(qint16 language) const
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
