#include "platform/noticelabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

namespace {

constexpr char noticeMark[] = "quillosNotice";

class NoticeAccessible final : public QAccessibleWidget
{
public:
    explicit NoticeAccessible(QLabel *label)
        : QAccessibleWidget(label, QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const QLabel *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *noticeAccessible(const QString &, QObject *object)
{
    auto *label = qobject_cast<QLabel *>(object);
    return label && label->property(noticeMark).toBool() ? new NoticeAccessible(label) : nullptr;
}

} // namespace

QLabel *noticeLabel(QWidget *parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(noticeAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    // Marked before anything can ask for its accessible interface, which is made only once.
    auto *label = new QLabel;
    label->setProperty(noticeMark, true);
    label->setParent(parent);
    label->hide();
    return label;
}

void tellNotice(QLabel *label, const QString &text)
{
    if (text == label->text() && label->isVisible() == !text.isEmpty())
        return;
    label->setText(text);
    // Shown again, the notice is spoken again; on the screen it never goes.
    label->hide();
    label->setVisible(!text.isEmpty());
}
