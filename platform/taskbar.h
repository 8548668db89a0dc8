#pragma once

class QWidget;

// Keeps a window off the task bar. Window managers forget it when a window is hidden, so
// a window that is shown again needs it again, just before it shows. The toolkit may make
// the native window anew as it shows it (it does after the stay-on-top flag changed), and
// the new one maps without the state: called again once the window shows, this gives it.
void skipTaskbar(QWidget *window);
