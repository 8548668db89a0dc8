/*
 * Takes caption colours from the application's palette; an inactive caption uses Dark and Light of
 * the Active group, not the Inactive group.
 */
#include "platform/systemcolors.h"

#include <QGuiApplication>
#include <QPalette>

CaptionColors captionColors(bool active)
{
    const QPalette palette = QGuiApplication::palette();
    if (active)
        return {palette.color(QPalette::Active, QPalette::Highlight),
                palette.color(QPalette::Active, QPalette::HighlightedText)};
    return {palette.color(QPalette::Active, QPalette::Dark), palette.color(QPalette::Active, QPalette::Light)};
}
