#pragma once

class QWidget;

// Puts a window into the band above all other programs' windows, or takes it out.
// Both show the window if it is hidden, without activating it.
void MakeTopmost(QWidget *window);
void MakeNotTopmost(QWidget *window);
