#pragma once

class QWidget;

// Keeps a window off the task bar. Call it before the window is first shown.
void skipTaskbar(QWidget *window);
