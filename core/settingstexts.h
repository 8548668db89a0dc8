#pragma once

#include "core/language.h"

#include <QString>
#include <QStringList>

class Settings;

// How the settings dialog names the note font: "Arial bold italic 10 pt", with the words
// of the language.
QString fontDescription(const Settings &settings, Language language);

// The overview window's texts that follow a language picked in the settings dialog.
struct OverviewTexts {
    QString caption;
    QStringList toolTips; // of the tool bar's buttons 2, 3 and 4
};

OverviewTexts switchedOverviewTexts(Language language);
