#pragma once

#include <QIcon>
#include <QIconEngine>

// An icon drawn by code at whatever size is asked for, so it stays crisp on any screen.
// Each picture is drawn once per size and mode; every icon of the same picture shares
// those pixmaps, so a thousand notes or list items cost one drawing.
class PaintedIconEngine : public QIconEngine
{
public:
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    // A window's icon is copied into the window at every size its icon lists, 16 to 128
    // pixels when it lists none: 87 kB for each note, read again by the window manager.
    // These are the sizes window managers show.
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;

protected:
    // Tells the pictures apart among the shared pixmaps.
    virtual QString pictureName() const = 0;
    // Draws the picture into rect.
    virtual void draw(QPainter &painter, const QRect &rect, QIcon::Mode mode) const = 0;
};

// The program's picture, a small yellow note, drawn into rect; grey when not enabled. The
// installed icons are drawn from it as well, so the desktop shows the tray's picture.
void drawProgramIcon(QPainter &painter, const QRect &rect, bool enabled = true);

// The program's icon, a small yellow note, drawn at whatever size is asked for so it
// stays crisp on any screen: in the tray, on the splash, on every note.
QIcon programIcon();
