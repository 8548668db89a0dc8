#pragma once

#include <QIcon>
#include <QIconEngine>

// An icon drawn by code at whatever size is asked for, so it stays crisp on any screen.
class PaintedIconEngine : public QIconEngine
{
public:
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
};

// The program's icon, a small yellow note, drawn at whatever size is asked for so it
// stays crisp on any screen: in the tray, on the splash, on every note.
QIcon programIcon();
