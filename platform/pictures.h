#pragma once

#include <QIcon>
#include <QRect>

class QPainter;

// The pictures the program draws itself, at whatever size is asked for so they stay crisp
// on any screen: its icon, the alarm's bell, the buttons of a note's caption and the
// overview's pictures. Each is drawn once per size and mode; every icon of the same picture
// shares those pixmaps, so a thousand notes or list items cost one drawing.

// The program's picture, a small yellow note, drawn into rect; grey when not enabled. The
// installed icons are drawn from it as well, so the desktop shows the tray's picture.
void drawProgramIcon(QPainter &painter, const QRect &rect, bool enabled = true);

// The program's icon, a small yellow note, drawn at whatever size is asked for so it
// stays crisp on any screen: in the tray, on the splash, on every note.
QIcon programIcon();

// A grey bell with its clapper, for the alarm.
QIcon bellIcon();

// What the images of a note's caption show: the note's menu (the program's icon), the
// button that rolls the note up or down, and the close button, raised or pressed.
enum class CaptionGlyph { NoteIcon, RollUp, RollDown, CloseRaised, ClosePressed };
QIcon captionGlyphIcon(CaptionGlyph glyph);

// The overview's pictures, numbered as its lists use them: a yellow stack of lined notes
// for a shown note, the same stack faint for a hidden one, and the tool bar's pictures of
// its two views.
enum class OverviewImage { ShownStack = 1, HiddenStack = 2, LargeIconsView = 3, ListView = 4 };

QIcon overviewImage(OverviewImage image);
// The stack of a note's item in the overview, in the note's colour.
QIcon noteStackImage(const QColor &sheet, bool shown);

// A square of one colour in a grey frame, beside a colour's name in a menu.
QIcon colourSwatch(const QColor &colour);

// The overview's "recently deleted": a waste bin with a sheet in it.
QIcon binIcon();

// The picture of a tool bar's button for the buttons that found no room on the bar: two
// chevrons pointing along it.
QIcon overflowIcon(Qt::Orientation bar);
