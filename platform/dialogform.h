#pragma once

#include "core/uitext.h"
#include "platform/twipslayout.h"

#include <QList>
#include <QPointer>
#include <QRectF>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The texts of a dialog's controls in both languages, shown in one of them; a dialog that
// switches its language shows them again.
class DialogTexts
{
public:
    // A label's text also names the control it stands for, for screen readers.
    void add(QWidget *control, const UiText &text);
    void show(Language language) const;

private:
    struct Entry {
        QPointer<QWidget> control;
        UiText text;
    };
    QList<Entry> m_entries;
};

// Builds the controls of a dialog, or of a frame in it, at their designed places in
// twips (see TwipsLayout), each named after its role so that tests and screen readers
// find it, with its text in both languages.
class DialogForm
{
public:
    DialogForm(QWidget *container, TwipsLayout *layout, DialogTexts &texts);

    template <class Control> Control *add(const char *name, const QRectF &twips)
    {
        auto *control = new Control(m_container);
        place(control, name, twips);
        return control;
    }

    // A label sizes itself to its text; only its place is given. It names the control it
    // stands for.
    QLabel *label(const char *name, const QPointF &twips, const UiText &text, QWidget *names = nullptr);
    QPushButton *button(const char *name, const QRectF &twips, const UiText &text);
    QCheckBox *checkBox(const char *name, const QRectF &twips, const UiText &text);
    // A frame with a title, and the form of its inside.
    DialogForm frame(const char *name, const QRectF &twips, const UiText &title);
    // A control with a text of its own that follows the language; one without a caption
    // (a picture, a drop-down box) takes it as its name for screen readers.
    void setText(QWidget *control, const UiText &text);
    // The box needs room to show this text whole.
    void setRoomFor(QWidget *box, const QString &sample);

    QWidget *container() const { return m_container; }

private:
    void place(QWidget *control, const char *name, const QRectF &twips);

    QWidget *m_container;
    TwipsLayout *m_layout;
    DialogTexts &m_texts;
};
