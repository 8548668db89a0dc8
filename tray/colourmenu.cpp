/*
 * Builds a checkable menu of note backgrounds, in which a missing index stands for the settings'
 * colours. The constructor makes the entries without text and then labels them; a click reports
 * the entry's index through chosen, while check only moves the mark.
 */
#include "tray/colourmenu.h"

#include "core/palette.h"
#include "core/uitext.h"
#include "platform/palettecolor.h"
#include "platform/pictures.h"

#include <QAction>
#include <QActionGroup>

namespace {

constexpr UiText colourText("colour", "Farbe");
constexpr UiText settingsColoursText("as in the settings", "wie in den Einstellungen");

} // namespace

ColourMenu::ColourMenu(QWidget *parent)
    : QMenu(parent)
    // One group for all entries: checking one unchecks the one checked before.
    , m_entries(new QActionGroup(this))
{
    setObjectName(QStringLiteral("notecolour"));
    menuAction()->setObjectName(QStringLiteral("notecolour"));
    m_settingsColours = addEntry(QStringLiteral("settingscolours"), std::nullopt);
    addSeparator();
    for (qint16 index = 0; index < paletteSize; ++index) {
        QAction *entry = addEntry(QStringLiteral("notecolour(%1)").arg(index), index);
        entry->setIcon(colourSwatch(toColor(*paletteColor(index))));
        m_colours.append(entry);
    }
    // Last, because labelIn writes to the entries made above.
    labelIn(Language::English);
}

QAction *ColourMenu::addEntry(const QString &name, std::optional<qint16> back)
{
    QAction *entry = addAction(QString());
    entry->setObjectName(name);
    entry->setCheckable(true);
    m_entries->addAction(entry);
    // triggered, not toggled: setChecked does not send it, so check never emits chosen.
    connect(entry, &QAction::triggered, this, [this, back] { emit chosen(back); });
    return entry;
}

void ColourMenu::check(std::optional<qint16> back)
{
    // None, a negative index or one past the end, such as 16 with sixteen colours, all check the
    // settings' entry.
    const bool own = back && *back >= 0 && *back < m_colours.size();
    (own ? m_colours.at(*back) : m_settingsColours)->setChecked(true);
}

void ColourMenu::labelIn(Language language)
{
    setTitle(colourText.in(language));
    m_settingsColours->setText(settingsColoursText.in(language));
    for (qsizetype index = 0; index < m_colours.size(); ++index)
        m_colours.at(index)->setText(paletteName(static_cast<int>(index), language));
}
