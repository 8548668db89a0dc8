/*
 * Controls get an object name when made, and setControlText finds them by it to set captions;
 * applyGermanTexts feeds it a whole table.
 */
#include "settings/dialogparts.h"

#include "core/stringtable.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

QLabel *addLabel(QWidget *parent, const char *name, double left, double top, QWidget *names)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->move(twipsToPixelsX(left), twipsToPixelsY(top));
    label->setBuddy(names);
    return label;
}

void setControlText(QWidget *window, const char *name, const QString &text)
{
    if (window->objectName() == QLatin1String(name)) {
        window->setWindowTitle(text);
        return;
    }
    // An unknown name gives null, so every cast below fails and nothing changes.
    QWidget *control = window->findChild<QWidget *>(QLatin1String(name));
    if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        button->setText(text);
    } else if (auto *frame = qobject_cast<QGroupBox *>(control)) {
        frame->setTitle(text);
    } else if (auto *label = qobject_cast<QLabel *>(control)) {
        label->setText(text);
        // Setting the text alone leaves the old size, which could cut off a longer one.
        label->adjustSize();
    }
}

void applyGermanTexts(QWidget *window, qint16 language, std::span<const GermanText> texts)
{
    // Any language but 1 keeps the texts already there.
    if (language != 1)
        return;
    for (const GermanText &text : texts)
        setControlText(window, text.control, LoadText(text.id));
}

