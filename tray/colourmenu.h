#pragma once

#include "core/language.h"

#include <QList>
#include <QMenu>
#include <optional>

class QAction;
class QActionGroup;

// The note menu's "colour": the settings' colours, then the sixteen of the palette by
// name, each beside a square of its colour. The entry of the note's colours is checked.
class ColourMenu : public QMenu
{
    Q_OBJECT
public:
    explicit ColourMenu(QWidget *parent);

    // Checks the entry of a note's own background, or the settings' entry for none.
    void check(std::optional<qint16> back);
    void labelIn(Language language);

signals:
    // A background of the palette, or none for the settings' colours.
    void chosen(std::optional<qint16> back);

private:
    QAction *addEntry(const QString &name, std::optional<qint16> back);

    QActionGroup *m_entries;
    QAction *m_settingsColours;
    // By palette index.
    QList<QAction *> m_colours;
};
