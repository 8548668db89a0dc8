#pragma once

#include "platform/screen.h"

#include <QString>
#include <span>

class QLabel;
class QWidget;

// The pieces the settings dialogs are built from. Places are twips, as the dialogs are
// laid out; every control is named after its role, so tests and screen readers find it.

template <class Control>
Control *addControl(QWidget *parent, const char *name, double left, double top, double width, double height)
{
    auto *control = new Control(parent);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(twipsToPixels(left, top, width, height));
    return control;
}

// A label sizes itself to its text; only its place is given. It names the control it
// stands for, for screen readers.
QLabel *addLabel(QWidget *parent, const char *name, double left, double top, QWidget *names = nullptr);

// Gives the named control its caption; the window's own name gives the window its title.
void setControlText(QWidget *window, const char *name, const QString &text);

// The dialogs that carry their English texts from the start only change them for German.
struct GermanText {
    const char *control;
    quint16 id;
};
void applyGermanTexts(QWidget *window, qint16 language, std::span<const GermanText> texts);

