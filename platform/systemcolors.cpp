#include "platform/systemcolors.h"

#include "core/palette.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// The theme's text colour where it reads on the caption's background; many themes give an
// inactive caption a text of nearly its own grey.
QColor readableOn(const QColor &back, const QColor &wanted)
{
    const Rgb text =
        readableTextOn({back.red(), back.green(), back.blue()}, {wanted.red(), wanted.green(), wanted.blue()});
    return {text.red, text.green, text.blue};
}

} // namespace

CaptionColors captionColors(bool active)
{
    const QPalette palette = QGuiApplication::palette();
    const QColor back = palette.color(QPalette::Active, active ? QPalette::Highlight : QPalette::Dark);
    const QColor text = palette.color(QPalette::Active, active ? QPalette::HighlightedText : QPalette::Light);
    return {back, readableOn(back, text)};
}
