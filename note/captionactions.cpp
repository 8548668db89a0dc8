// What the caption bar's icon and buttons do to their note.

#include "core/appstate.h"
#include "core/convert.h"
#include "note/captionbar.h"
#include "note/noteevents.h"
#include "note/notetext.h"
#include "note/quillo.h"

void quillo::connectCaptionBar()
{
    connect(m_picCaption, &CaptionBar::clicked, m_txtquillo, qOverload<>(&QWidget::setFocus));
    connect(m_picCaption, &CaptionBar::rollClicked, this, &quillo::roll);
    connect(m_picCaption, &CaptionBar::closeReleased, this, &quillo::unloadquillo);
    connect(m_picCaption, &CaptionBar::iconPressed, this, [this] { emit m_events.chosen(slot); });
    // Where the user puts a note is its own place, wherever the program had kept it.
    connect(m_picCaption, &CaptionBar::dragged, this, [this] { m_ownPlace.reset(); });
    connect(m_picCaption, &CaptionBar::menuRequested, this,
            [this](const QPoint &at) { emit m_events.menuRequested(slot, at); });
}

void quillo::roll(int index)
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

