#pragma once

class QWidget;

// Keeps a window off the task bar. Window managers forget it when a window is hidden, so
// a window that is shown again needs it again, just before it shows.
void skipTaskbar(QWidget *window);
