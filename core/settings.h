#pragma once

#include <QString>

class AppState;
class SettingsStore;

// The global settings of the section "Settings", one member per key. Most are held as the
// text that was read; their users convert them where they use them.
struct Settings {
    QString font;
    QString fontsize;
    QString fontbold;
    qint16 fontitalic = 0;
    QString backcolor;
    QString forecolor;
    QString confirmdelete;
    qint16 language = 0;
    QString wave;
    QString repeatwave;
    QString defwidth;
    qint16 defheight = 0;
    QString captionsize;
    QString showoverview;
};

inline const QString settingsSection = QStringLiteral("Settings");
// The note count in "Settings".
inline const QString totalKey = QStringLiteral("Total");

// Reads every setting; a missing key gives its default, a value that does not convert
// leaves the setting as it was.
void LoadSettings(AppState &state);
// Writes every setting, and "Total" as the number of live notes.
void SaveSettings(const AppState &state, SettingsStore &store);
