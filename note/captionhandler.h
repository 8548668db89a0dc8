#pragma once

class QPoint;

// What a caption bar's clicks and keys ask of its note: one call each, where a connection
// for each would cost every note six of them.
class CaptionHandler
{
public:
    virtual ~CaptionHandler() = default;
    // A press and release on the bar itself, also at the end of a drag.
    virtual void barClicked() = 0;
    // 0: roll up, 1: roll down.
    virtual void rollClicked(int index) = 0;
    // The close button went up over itself.
    virtual void closeReleased() = 0;
    virtual void iconPressed() = 0;
    // The user moves the window by the bar.
    virtual void barDragged() = 0;
    // The icon was clicked with the left button (the menu opens at the pointer), or pressed
    // from the keyboard (the menu opens below the icon).
    virtual void menuRequested(const QPoint &at) = 0;
};
