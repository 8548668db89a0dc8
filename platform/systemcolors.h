#pragma once

#include <QColor>

// The desktop's colours for the caption of an active and of an inactive window.
struct CaptionColors {
    QColor back;
    QColor text;
};

CaptionColors captionColors(bool active);
