// What the caption bar's icon and buttons do to their note.

#include "core/appstate.h"
#include "core/convert.h"
#include "note/noteevents.h"
#include "note/notetext.h"
#include "note/quillo.h"

void quillo::barClicked()
{
    m_txtquillo->setFocus();
}

void quillo::closeReleased()
{
    unloadquillo();
}

void quillo::iconPressed()
{
    emit m_events.chosen(slot);
}

// Where the user puts a note is its own place, wherever the program had kept it.
void quillo::barDragged()
{
    m_ownPlace.reset();
    valuesChanged();
}

void quillo::menuRequested(const QPoint &at)
{
    emit m_events.menuRequested(slot, at);
}

void quillo::rollClicked(int index)
{
    if (index == 0) {
        // The height from before is kept in a 16-bit field: a note too tall for it stays
        // open rather than lose its height.
        if (const auto height = roundToInt16(heightTwips())) {
            ioldheight = *height;
            setHeightTwips(rolledHeight());
        }
    } else if (index == 1) {
        setHeightTwips(ioldheight);
    }
}
