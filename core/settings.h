#pragma once

#include "core/appstate.h"

#include <QString>

class SettingsStore;

inline const QString settingsSection = QStringLiteral("Settings");
// The note count in "Settings".
inline const QString totalKey = QStringLiteral("Total");

// Reads every setting; a missing key gives its default, a value that does not convert
// leaves the setting as it was.
void LoadSettings(AppState &state);
// Writes every setting, and "Total" as the number of live notes.
void SaveSettings(const AppState &state, SettingsStore &store);
